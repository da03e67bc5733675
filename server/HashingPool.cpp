/*
 * Runs submitted jobs on fixed threads that share one queue under a mutex. trySubmit admits a job
 * and wakes a thread; serve takes jobs in order of arrival, runs them unlocked and reports through
 * their promises.
 */
#include "server/HashingPool.h"

#include <exception>

namespace zuvararu {

HashingPool::HashingPool(size_t threads, size_t queueLimit) : capacity_(threads + queueLimit) {
  threads_.reserve(threads);
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

HashingPool::~HashingPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::optional<std::future<void>> HashingPool::trySubmit(std::function<void()> job) {
  std::future<void> done;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.size() + running_ >= capacity_) return std::nullopt;
    waiting_.push_back(Job{std::move(job), {}});
    // Taken under the lock, because afterwards a thread may already have moved the job out of the
    // queue.
    done = waiting_.back().done.get_future();
  }
  wake_.notify_one();
  return done;
}

void HashingPool::serve() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      // Stopping alone does not end the thread; the queue must be empty too.
      if (waiting_.empty()) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
      ++running_;
    }
    std::exception_ptr failure;
    try {
      job.work();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      // The place is freed before the promise is fulfilled, so a caller whose future is ready can
      // submit again.
      std::lock_guard lock(mutex_);
      --running_;
    }
    if (failure)
      job.done.set_exception(failure);
    else
      job.done.set_value();
  }
}

}  // namespace zuvararu
