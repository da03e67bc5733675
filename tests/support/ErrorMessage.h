#pragma once
// The user-facing message of the runtime error that `body` raises, as UTF-8, so a test
// asserts the exact text; the empty text when it raises none. With a type, MessageOf<E>
// catches errors of that type only: an error of another type leaves the call and fails the
// test.

#include <string>
#include <type_traits>

#include "platform/rtl/Exceptions.h"

template <typename E = Exception, typename F>
std::string MessageOf(F&& body) {
  static_assert(std::is_base_of_v<Exception, E>, "MessageOf takes a runtime error class");
  try {
    body();
  } catch (const E& e) {
    return e.Message().toUtf8();
  }
  return "";
}
