#include "server/http/AnswersInFlight.h"

namespace zuvararu::http {

bool AnswersInFlight::hold(size_t bytes) noexcept {
  if (small(bytes)) return true;
  size_t held = held_.load();
  do {
    if (held + bytes > budget_) return false;
  } while (!held_.compare_exchange_weak(held, held + bytes));
  return true;
}

}  // namespace zuvararu::http
