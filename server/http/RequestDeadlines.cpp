/*
 * Keeps a deadline for each open connection in one map, which the callers' threads update and a
 * checking thread scans under the same mutex. Opening and answering set the deadline to now plus
 * the limit, and a whole request suspends it. The scan only shuts a late socket down; its entry
 * stays until closed() removes it.
 */
#include "server/http/RequestDeadlines.h"

#include <sys/socket.h>

#include <algorithm>

namespace zuvararu::http {

RequestDeadlines::RequestDeadlines(Clock::duration limit, Expired expired)
    : limit_(limit),
      expired_(std::move(expired)),
      checker_([this](std::stop_token stop) { check(stop); }) {}

// The join is left to checker_'s own destructor, which runs before those of the mutex and the map
// that check() uses.
RequestDeadlines::~RequestDeadlines() {
  checker_.request_stop();
  wake_.notify_all();
}

void RequestDeadlines::opened(const void* key, int socket, std::string peer) {
  std::lock_guard lock(mutex_);
  connections_[key] = Connection{socket, std::move(peer), true, Clock::now() + limit_};
}

void RequestDeadlines::received(const void* key) {
  std::lock_guard lock(mutex_);
  if (auto it = connections_.find(key); it != connections_.end()) it->second.waiting = false;
}

void RequestDeadlines::answered(const void* key) {
  std::lock_guard lock(mutex_);
  if (auto it = connections_.find(key); it != connections_.end()) {
    it->second.waiting = true;
    it->second.deadline = Clock::now() + limit_;
  }
}

void RequestDeadlines::closed(const void* key) {
  std::lock_guard lock(mutex_);
  connections_.erase(key);
}

void RequestDeadlines::check(std::stop_token stop) {
  // A quarter of the limit, so a connection is shut down within 1.25 times its limit.
  const Clock::duration tick = std::clamp<Clock::duration>(
      limit_ / 4, std::chrono::milliseconds(50), std::chrono::seconds(1));
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    // The predicate is never true, so only the tick or a stop ends the wait; the mutex is free
    // meanwhile.
    wake_.wait_for(lock, stop, tick, [] { return false; });
    const Clock::time_point now = Clock::now();
    for (auto& [key, connection] : connections_) {
      if (!connection.waiting || connection.deadline > now || connection.socket < 0) continue;
      expired_(connection.peer);
      // libmicrohttpd reads the end of the stream and closes the connection itself.
      shutdown(connection.socket, SHUT_RDWR);
      // Later scans skip the entry, so its peer is reported once.
      connection.socket = -1;
    }
  }
}

}  // namespace zuvararu::http
