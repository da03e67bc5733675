#pragma once
// The message and the reason (EDatabaseError::reason) of the runtime error that `body`
// raises, so a test asserts both exactly; both empty when it raises none.

#include <ostream>
#include <string>

#include "platform/rtl/Exceptions.h"

struct Refusal {
  std::string message;
  std::string reason;
  bool operator==(const Refusal&) const = default;
};

inline void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << "\"" << refusal.message << "\" reason \"" << refusal.reason << "\"";
}

template <typename F>
Refusal RefusalOf(F&& body) {
  try {
    body();
  } catch (const EDatabaseError& e) {
    return Refusal{e.Message().toUtf8(), e.reason()};
  } catch (const Exception& e) {
    return Refusal{e.Message().toUtf8(), {}};
  }
  return {};
}
