// The hashing pool: it refuses at once when full, frees a place as soon as a job's
// future is ready, and hands a job's exception to its caller.

#include "server/HashingPool.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zuvararu {

namespace {

TEST(HashingPoolTest, RefusesWhenEveryThreadRunsAndTheQueueIsFull) {
  HashingPool pool(2, 1);  // before the gate, so a failed test still ends its jobs
  std::promise<void> release;
  const std::shared_future<void> gate = release.get_future().share();
  std::vector<std::future<void>> admitted;
  for (int i = 0; i < 3; ++i) {
    auto job = pool.trySubmit([gate] { gate.wait(); });
    ASSERT_TRUE(job) << i;
    admitted.push_back(std::move(*job));
  }
  bool ran = false;
  EXPECT_FALSE(pool.trySubmit([&] { ran = true; }));
  release.set_value();
  for (auto& job : admitted) job.get();
  for (int i = 0; i < 3; ++i) {
    auto job = pool.trySubmit([] {});
    ASSERT_TRUE(job) << "a finished job's place is free again: " << i;
    job->get();
  }
  EXPECT_FALSE(ran);
}

TEST(HashingPoolTest, AJobsExceptionReachesItsCaller) {
  HashingPool pool(1, 0);
  auto job = pool.trySubmit([] { throw std::runtime_error("sin memoria"); });
  ASSERT_TRUE(job);
  EXPECT_THROW(job->get(), std::runtime_error);
  auto next = pool.trySubmit([] {});
  ASSERT_TRUE(next);
  next->get();
}

}  // namespace

}  // namespace zuvararu
