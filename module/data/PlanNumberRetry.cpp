/*
 * Decides whether a refused number may be tried again, checking the error's reason, then the
 * tries, then the total wait; only a granted retry sleeps and changes the counts.
 */
#include "module/data/PlanNumberRetry.h"

#include <algorithm>
#include <thread>

#include "platform/remote/AppServer.h"

PlanNumberRetry::PlanNumberRetry() : random_(std::random_device{}()) {}

void PlanNumberRetry::begin() noexcept {
  attempt_ = 1;
  waited_ = std::chrono::milliseconds{0};
}

bool PlanNumberRetry::again(const Exception& error) {
  const auto* refusal = dynamic_cast<const EDatabaseError*>(&error);
  if (!refusal || refusal->reason() != refusal_reason::kNumberTaken) return false;
  if (attempt_ >= kMaxAttempts) return false;
  // Pauses grow with the tries so that workstations that met once part ways.
  const auto ceiling =
      std::min<std::chrono::milliseconds::rep>(kMaxPause.count(), int64_t{2} << attempt_);
  // The ceiling is 4 ms after the first try, doubles to 64 ms after the fifth and stays there.
  const std::chrono::milliseconds pause{
      std::uniform_int_distribution<std::chrono::milliseconds::rep>(1, ceiling)(random_)};
  if (waited_ + pause > kMaxWait) return false;
  std::this_thread::sleep_for(pause);
  waited_ += pause;
  ++attempt_;
  ++total_;
  return true;
}
