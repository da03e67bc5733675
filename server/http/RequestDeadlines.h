#pragma once
// RequestDeadlines: the time a connection has to send a whole request and to read a whole
// answer, and room for new connections when the server is nearly full. libmicrohttpd's own
// time-out only closes connections that stay silent, so a client trickling a header line
// now and then, or reading a large answer a few bytes at a time, would hold its connection,
// its share of the limits and its answer's memory for ever.
//
// A connection waits for a request from when it opens and again from when an answer to it
// is complete; it is served from when a whole request arrived (no deadline: our own work
// takes what it takes); and it is sent its answer from when the answer is queued. A
// connection still without a whole request when the request limit is up, or still with an
// answer unread when the answer limit is up, is shut down (its socket stays libmicrohttpd's
// to close, and the answer is freed with the connection).
// When opening a connection makes more than `crowded` connections open, the connections that
// have waited longest for a request are shut down first, so that a new client finds room
// however many idle connections others keep open; past `most`, with no idle one left to
// close, the new connection itself is shut down.
// Thread rule: every member may run concurrently with every other; a thread of its own
// checks the deadlines a few times a second.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace zuvararu::http {

class RequestDeadlines {
 public:
  using Clock = std::chrono::steady_clock;

  struct Limits {
    Clock::duration request;  // to send a whole request; positive
    Clock::duration answer;   // to read a whole answer; positive
    size_t crowded;           // open connections beyond which idle ones make room
    size_t most;              // open connections at most; not below `crowded`
  };
  enum class Cut { NoWholeRequest, AnswerUnread };
  // Told the peer's address of each connection about to be shut down at its deadline, and
  // how many idle connections were shut down to make room and how many new ones found none
  // since the last call; neither may call back.
  using Expired = std::function<void(const std::string& peer, Cut cut)>;
  using Crowded = std::function<void(size_t idleClosed, size_t refused)>;

  RequestDeadlines(Limits limits, Expired expired, Crowded crowded);
  ~RequestDeadlines();  // stops the checking thread
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  // `key` names the connection until closed(key); `socket` stays open until then.
  void opened(const void* key, int socket, std::string peer);
  void received(const void* key);  // a whole request arrived: no deadline while it is served
  void sending(const void* key);   // its answer is queued: the answer limit starts
  void answered(const void* key);  // its answer has gone: the request limit starts again
  void closed(const void* key);    // before its socket is closed

 private:
  enum class Phase { Waiting, Served, Sending };
  struct Connection {
    int socket = -1;  // -1 once shut down
    std::string peer;
    Phase phase = Phase::Waiting;
    Clock::time_point since;
  };

  void enter(const void* key, Phase phase);  // requires mutex_
  void makeRoom(Connection& opened);         // requires mutex_
  void shut(Connection& connection);         // requires mutex_
  void check(std::stop_token stop);

  const Limits limits_;
  const Expired expired_;
  const Crowded crowded_;
  // Guards the members below; held while a socket is shut down and logged.
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::map<const void*, Connection> connections_;
  size_t open_ = 0;        // connections not shut down yet
  size_t idleClosed_ = 0;  // since the last report to crowded_
  size_t refused_ = 0;     // since the last report to crowded_
  std::jthread checker_;   // last: started once the rest is ready, stopped first
};

}  // namespace zuvararu::http
