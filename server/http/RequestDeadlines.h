#pragma once
// RequestDeadlines: the time a connection has to send a whole request. libmicrohttpd's own
// time-out only closes connections that stay silent, so a client trickling a header line
// now and then would hold its connection, and its share of the limits, for ever.
//
// A connection's time starts when it opens and again when an answer to it is complete; it
// stops while a request it sent in full is being served. A connection still without a whole
// request when its time is up is shut down (its socket stays libmicrohttpd's to close), so
// the deadline also bounds how long a connection may wait idle between requests.
// Thread rule: every member may run concurrently with every other; a thread of its own
// checks the deadlines a few times a second.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace zuvararu::http {

class RequestDeadlines {
 public:
  using Clock = std::chrono::steady_clock;
  // Told the peer's address of each connection about to be shut down; must not call back.
  using Expired = std::function<void(const std::string& peer)>;

  // Requires: `limit` is positive.
  RequestDeadlines(Clock::duration limit, Expired expired);
  ~RequestDeadlines();  // stops the checking thread
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  // `key` names the connection until closed(key); `socket` stays open until then.
  void opened(const void* key, int socket, std::string peer);
  void received(const void* key);  // a whole request arrived: its time stops
  void answered(const void* key);  // its time starts again
  void closed(const void* key);    // before its socket is closed

 private:
  struct Connection {
    int socket = -1;
    std::string peer;
    bool waiting = true;  // for a whole request
    Clock::time_point deadline;
  };

  void check(std::stop_token stop);

  const Clock::duration limit_;
  const Expired expired_;
  std::mutex mutex_;  // guards connections_; held while a socket is shut down and logged
  std::condition_variable_any wake_;
  std::map<const void*, Connection> connections_;
  std::jthread checker_;  // last: started once the rest is ready, stopped first
};

}  // namespace zuvararu::http
