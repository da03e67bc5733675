#pragma once
// An internal fault's answer carries a reference that differs every time: the tests compare
// its text with the reference written as "…", once they have seen it is eight hexadecimal
// digits. A text without a well-formed reference is returned as it is.

#include <regex>
#include <string>

inline std::string WithoutFaultReference(const std::string& text) {
  static const std::regex reference(" \\(referencia [0-9A-F]{8}\\)");
  return std::regex_replace(text, reference, " (referencia …)");
}
