// The health probe checks the database at most once a second: requests in between reuse
// the last result, a failing check is "down" with its text kept for the log, and
// concurrent requests share one check. A clock the test moves stands in for time.

#include "server/http/HealthProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zuvararu::http {

namespace {

using std::chrono::milliseconds;

// A database the test switches on and off, counting the checks that reach it.
struct FakeDatabase {
  bool answers = true;
  int checks = 0;
  HealthProbe::Check check() {
    return [this] {
      ++checks;
      if (!answers) throw std::runtime_error("cannot connect: no such database");
    };
  }
};

class ThrottledProbe : public ::testing::Test {
 protected:
  HealthProbe::Clock::time_point now_{};
  FakeDatabase database_;
  HealthProbe probe_{database_.check(), [this] { return now_; }};
};

TEST_F(ThrottledProbe, TheDatabaseIsCheckedAtMostOnceASecond) {
  struct Step {
    const char* name;
    int atMs;
    bool databaseAnswers;
    bool up;
    int checks;
  };
  const Step steps[] = {
      {"first request checks", 0, true, true, 1},
      {"a request within the second reuses the result", 999, false, true, 1},
      {"a second after the check, checks again", 1000, false, false, 2},
      {"down is reused within the second too", 1500, true, false, 2},
      {"the next check finds it up again", 2000, true, true, 3},
      {"a request long after checks once", 60000, true, true, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    now_ = HealthProbe::Clock::time_point{} + milliseconds(s.atMs);
    database_.answers = s.databaseAnswers;
    EXPECT_EQ(probe_.status().up, s.up);
    EXPECT_EQ(database_.checks, s.checks);
  }
}

TEST_F(ThrottledProbe, AFailingCheckIsDownWithItsTextForTheLog) {
  database_.answers = false;
  const HealthProbe::Status down = probe_.status();
  EXPECT_FALSE(down.up);
  EXPECT_EQ(down.failure, "cannot connect: no such database");
  now_ += milliseconds(1000);
  database_.answers = true;
  const HealthProbe::Status up = probe_.status();
  EXPECT_TRUE(up.up);
  EXPECT_EQ(up.failure, "");
}

TEST(HealthProbe, ACheckRaisingAnythingIsDown) {
  HealthProbe probe([] { throw 42; });
  EXPECT_FALSE(probe.status().up);
}

// The second counts from the end of a slow check, so the next request does not start
// another one at once.
TEST(HealthProbe, ASlowChecksResultIsReusedForASecondAfterItEnds) {
  HealthProbe::Clock::time_point now{};
  int checks = 0;
  HealthProbe probe(
      [&] {
        ++checks;
        now += milliseconds(5000);
      },
      [&] { return now; });
  EXPECT_TRUE(probe.status().up);
  now += milliseconds(999);
  EXPECT_TRUE(probe.status().up);
  EXPECT_EQ(checks, 1);
}

// The clock stands still, so one check is all any number of concurrent requests may run.
TEST(HealthProbe, ConcurrentRequestsShareOneCheck) {
  std::atomic<int> checks{0};
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  const HealthProbe::Clock::time_point now{};
  HealthProbe probe(
      [&] {
        if (++running > 1) overlapped = true;
        ++checks;
        std::this_thread::yield();
        --running;
      },
      [&] { return now; });
  std::vector<std::thread> requests;
  std::atomic<int> up{0};
  for (int t = 0; t < 8; ++t)
    requests.emplace_back([&] {
      for (int i = 0; i < 200; ++i) up += probe.status().up;
    });
  for (std::thread& request : requests) request.join();
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(up, 8 * 200);
}

}  // namespace

}  // namespace zuvararu::http
