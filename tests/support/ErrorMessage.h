#pragma once
// The user-facing message of the runtime error that `body` raises, as UTF-8, so a test
// asserts the exact text; the empty text when it raises none.

#include <string>

#include "platform/rtl/Exceptions.h"

template <typename F>
std::string MessageOf(F&& body) {
  try {
    body();
  } catch (const Exception& e) {
    return e.Message().toUtf8();
  }
  return "";
}
