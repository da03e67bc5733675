/*
 * A fixed set of threads takes jobs off one queue in order of arrival and runs them outside the
 * lock.
 */
#include "server/http/DispatchPool.h"

namespace zuvararu::http {

DispatchPool::DispatchPool(int threads) {
  threads_.reserve(static_cast<size_t>(threads));
  for (int i = 0; i < threads; ++i) threads_.emplace_back(&DispatchPool::work, this);
}

DispatchPool::~DispatchPool() {
  {
    // Set under the lock, or a worker between its test and its sleep would miss the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void DispatchPool::run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void DispatchPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // The jobs queued are finished first: each resumes a connection waiting for it.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Unlocked, so a long job blocks neither run() nor the other workers.
    job();
  }
}

}  // namespace zuvararu::http
