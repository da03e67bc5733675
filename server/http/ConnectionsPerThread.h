#pragma once
// ConnectionsPerThread: how many open connections each of libmicrohttpd's worker threads
// serves. A request whose connection is the only one its thread serves can be answered on
// that thread: it then holds no other client's connection, and is spared the two thread
// hand-overs of the dispatch pool (to a pool thread and back), which cost more than a short
// look-up itself.
// Thread rule: opened() and closed() from any thread; alone() from any thread. A counter
// stays valid as long as the object.

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include "server/http/HttpApiExport.h"

namespace zuvararu::http {

class ZUVARARU_HTTP_API_EXPORT ConnectionsPerThread {
 public:
  struct Counter {
    std::thread::id thread;
    std::atomic<int> open{0};
  };

  // Counts a connection opened on the calling thread; the counter to hand to closed() and
  // alone() for that connection.
  Counter& opened();
  static void closed(Counter& counter) noexcept { --counter.open; }
  // Whether the calling thread is the counter's and serves only the one connection.
  static bool alone(const Counter& counter) noexcept {
    return counter.thread == std::this_thread::get_id() && counter.open.load() == 1;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::thread::id, Counter> counters_;  // by thread; guarded by mutex_
};

}  // namespace zuvararu::http
