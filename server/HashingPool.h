#pragma once
// HashingPool: a fixed number of threads that run password hashing apart from the threads
// serving requests, so that a flood of sign-ons slows only sign-ons. At most
// `threads + queueLimit` jobs are in the pool at once, running or waiting; a job beyond
// that is refused at once rather than queued.
// Thread rule: trySubmit() may be called from any number of threads at once. The
// destructor lets the jobs already admitted finish, then joins the threads.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/ServerExport.h"

namespace zuvararu {

class ZUVARARU_EXPORT HashingPool {
 public:
  // Requires: threads >= 1.
  HashingPool(size_t threads, size_t queueLimit);
  HashingPool(const HashingPool&) = delete;
  HashingPool& operator=(const HashingPool&) = delete;
  ~HashingPool();

  // Runs `job` on one of the pool's threads. The future is ready once the job has run and
  // its place in the pool is free again, and carries what it threw. No future when the
  // pool is full: the job is dropped without running.
  std::optional<std::future<void>> trySubmit(std::function<void()> job);

 private:
  struct Job {
    std::function<void()> work;
    std::promise<void> done;
  };
  void serve();

  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> waiting_;  // guarded by mutex_
  size_t running_ = 0;       // guarded by mutex_
  bool stopping_ = false;    // guarded by mutex_
  std::vector<std::thread> threads_;
};

}  // namespace zuvararu
