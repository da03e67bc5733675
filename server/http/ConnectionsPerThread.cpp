/*
 * Finds or creates the calling thread's counter under the lock; unordered_map never moves its
 * elements, so the reference survives later insertions.
 */
#include "server/http/ConnectionsPerThread.h"

namespace zuvararu::http {

ConnectionsPerThread::Counter& ConnectionsPerThread::opened() {
  const std::thread::id thread = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  Counter& counter = counters_[thread];
  counter.thread = thread;
  ++counter.open;
  return counter;
}

}  // namespace zuvararu::http
