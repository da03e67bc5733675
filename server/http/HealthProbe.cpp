/*
 * Hands out the stored result while it is fresh, else runs the check and turns whatever it throws
 * into a down status.
 */
#include "server/http/HealthProbe.h"

#include <exception>

namespace zuvararu::http {

HealthProbe::HealthProbe(Check check, Now now, Clock::duration interval)
    : check_(std::move(check)), now_(std::move(now)), interval_(interval) {}

HealthProbe::Status HealthProbe::status() {
  std::lock_guard lock(mutex_);
  if (checkedAt_ && now_() - *checkedAt_ < interval_) return last_;
  try {
    check_();
    last_ = Status{true, {}};
  } catch (const std::exception& e) {
    last_ = Status{false, e.what()};
  } catch (...) {
    last_ = Status{false, "the check raised an unknown error"};
  }
  // Read anew after the check: one that took 3 s still leaves its result a full interval.
  checkedAt_ = now_();
  return last_;
}

}  // namespace zuvararu::http
