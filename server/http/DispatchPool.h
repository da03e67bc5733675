#pragma once
// DispatchPool: the threads that answer the API's requests, apart from libmicrohttpd's
// own threads, which only move bytes. A request that takes long (a statement running into
// its time limit) then holds one of these threads and no other client's connection: each
// of libmicrohttpd's threads serves many connections, and a request answered on it would
// stall them all.
// Thread rule: run() from any thread; the destructor, from one thread, finishes the jobs
// queued and joins the threads.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zuvararu::http {

class DispatchPool {
 public:
  explicit DispatchPool(int threads);
  ~DispatchPool();
  DispatchPool(const DispatchPool&) = delete;
  DispatchPool& operator=(const DispatchPool&) = delete;

  // Queues `job`, which must not throw; it runs on one of the pool's threads.
  void run(std::function<void()> job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;  // guarded by mutex_
  bool stopping_ = false;                   // guarded by mutex_
  std::vector<std::thread> threads_;
};

}  // namespace zuvararu::http
