#pragma once
// PlanNumberRetry: the budget within which one post numbers a new plan again when
// another workstation took its number. Only a definite refusal counts, the server's
// reason refusal_reason::kNumberTaken (nothing of the refused request was stored): the
// new try takes a new number and, being a new request, a new request id. A lost answer
// is not numbered again: the transport has already sent the same request again under
// the same id (which the server applies once), and when the answer stays lost the post
// ends with the record keeping its number, so that the clerk's next post repeats that
// request and a plan whose insert may have been stored is never stored again under
// another number.
// A post makes at most kMaxAttempts tries, with a short random pause before each new
// one; the pauses add up to about a second at most, since they hold the user-interface
// thread. Thread rule: user-interface thread only.

#include <chrono>
#include <cstdint>
#include <random>

#include "platform/rtl/Exceptions.h"

class PlanNumberRetry {
 public:
  static constexpr int kMaxAttempts = 16;
  static constexpr std::chrono::milliseconds kMaxPause{64};
  static constexpr std::chrono::milliseconds kMaxWait{1000};

  PlanNumberRetry();

  // Starts the budget of one post: its first try.
  void begin() noexcept;
  // Whether `error` is a taken number with a try left; if so pauses, then counts the try.
  bool again(const Exception& error);

  int retries() const noexcept { return attempt_ - 1; }     // of the current post
  int64_t totalRetries() const noexcept { return total_; }  // since creation

 private:
  int attempt_ = 1;
  std::chrono::milliseconds waited_{0};
  int64_t total_ = 0;
  std::minstd_rand random_;
};
