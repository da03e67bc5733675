#pragma once
// Whether a text is plain ASCII, the usual case of names, statements and most values, which
// every encoding here writes the same. Every unit is looked at (no early stop), so that the
// compiler can do it many units at a time.
// Thread rule: pure functions.

#include <string_view>

inline bool IsAscii(std::string_view text) noexcept {
  unsigned char seen = 0;
  for (const char c : text) seen |= static_cast<unsigned char>(c);
  return seen < 0x80;
}

inline bool IsAscii(std::u16string_view text) noexcept {
  char16_t seen = 0;
  for (const char16_t c : text) seen |= c;
  return seen < 0x80;
}
