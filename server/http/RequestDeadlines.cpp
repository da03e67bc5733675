#include "server/http/RequestDeadlines.h"

#include <sys/socket.h>

#include <algorithm>

namespace zuvararu::http {

RequestDeadlines::RequestDeadlines(Limits limits, Expired expired, Crowded crowded)
    : limits_(limits),
      expired_(std::move(expired)),
      crowded_(std::move(crowded)),
      checker_([this](std::stop_token stop) { check(stop); }) {}

// The join is left to checker_'s own destructor, which runs before those of the mutex and the map
// that check() uses.
RequestDeadlines::~RequestDeadlines() {
  checker_.request_stop();
  wake_.notify_all();
}

void RequestDeadlines::opened(const void* key, int socket, std::string peer) {
  std::lock_guard lock(mutex_);
  Connection& connection = connections_[key] =
      Connection{socket, std::move(peer), Phase::Waiting, Clock::now()};
  ++open_;
  makeRoom(connection);
}

void RequestDeadlines::received(const void* key) { enter(key, Phase::Served); }

void RequestDeadlines::sending(const void* key) { enter(key, Phase::Sending); }

void RequestDeadlines::answered(const void* key) { enter(key, Phase::Waiting); }

void RequestDeadlines::closed(const void* key) {
  std::lock_guard lock(mutex_);
  auto it = connections_.find(key);
  if (it == connections_.end()) return;
  if (it->second.socket >= 0) --open_;
  connections_.erase(it);
}

void RequestDeadlines::enter(const void* key, Phase phase) {
  std::lock_guard lock(mutex_);
  if (auto it = connections_.find(key); it != connections_.end()) {
    it->second.phase = phase;
    it->second.since = Clock::now();
  }
}

void RequestDeadlines::makeRoom(Connection& opened) {
  while (open_ > limits_.crowded) {
    Connection* idlest = nullptr;
    for (auto& [key, connection] : connections_)
      if (&connection != &opened && connection.socket >= 0 && connection.phase == Phase::Waiting &&
          (!idlest || connection.since < idlest->since))
        idlest = &connection;
    // Every other connection is being served or sent its answer: those keep their place.
    if (!idlest) break;
    shut(*idlest);
    ++idleClosed_;
  }
  if (open_ > limits_.most) {
    shut(opened);
    ++refused_;
  }
}

void RequestDeadlines::shut(Connection& connection) {
  // libmicrohttpd reads the end of the stream and closes the connection itself.
  shutdown(connection.socket, SHUT_RDWR);
  connection.socket = -1;
  --open_;
}

void RequestDeadlines::check(std::stop_token stop) {
  // A quarter of the shorter limit, so a connection is shut down within 1.25 times its limit.
  const Clock::duration tick =
      std::clamp<Clock::duration>(std::min(limits_.request, limits_.answer) / 4,
                                  std::chrono::milliseconds(50), std::chrono::seconds(1));
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    wake_.wait_for(lock, stop, tick, [] { return false; });
    const Clock::time_point now = Clock::now();
    for (auto& [key, connection] : connections_) {
      if (connection.socket < 0 || connection.phase == Phase::Served) continue;
      const bool waiting = connection.phase == Phase::Waiting;
      if (connection.since + (waiting ? limits_.request : limits_.answer) > now) continue;
      expired_(connection.peer, waiting ? Cut::NoWholeRequest : Cut::AnswerUnread);
      shut(connection);
    }
    if (idleClosed_ > 0 || refused_ > 0) {
      crowded_(idleClosed_, refused_);
      idleClosed_ = refused_ = 0;
    }
  }
}

}  // namespace zuvararu::http
