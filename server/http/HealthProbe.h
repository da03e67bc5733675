#pragma once
// HealthProbe: whether the database behind the HTTP server answers, for GET /health.
// The check runs at most once per interval (a second unless told): a caller within the
// interval of the last check's end gets that check's result, so monitors polling many
// times a second cost the database one trivial read a second.
// Thread rule: safe from any thread; while a check runs, the other callers wait for its
// result instead of running checks of their own.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "server/http/HttpApiExport.h"

namespace zuvararu::http {

class ZUVARARU_HTTP_API_EXPORT HealthProbe {
 public:
  using Clock = std::chrono::steady_clock;
  // Reads the database; raises when it does not answer.
  using Check = std::function<void()>;
  using Now = std::function<Clock::time_point()>;

  struct Status {
    bool up = false;
    std::string failure;  // the check's own error text, for the log only; empty when up
  };

  explicit HealthProbe(Check check, Now now = &Clock::now,
                       Clock::duration interval = std::chrono::seconds(1));

  // The last check's result, after a new check when the last one is older than the
  // interval (or there is none). A check that raises means down; never raises itself.
  Status status();

 private:
  Check check_;
  Now now_;
  Clock::duration interval_;
  // Guards checkedAt_ and last_; held while the check runs, so that one runs at a time.
  std::mutex mutex_;
  std::optional<Clock::time_point> checkedAt_;  // when the last check ended
  Status last_;
};

}  // namespace zuvararu::http
