#pragma once
// LossyProxy: an HTTP/1.1 relay on loopback between a test's client and its server that
// loses, delays or cuts chosen requests, so that a test sees what a client and a server do
// when a network fails at the worst moment. Each client connection gets a connection of
// its own to the server, opened when the client connects and closed with it, so keep-alive
// holds on both sides as it would without the proxy, and a connection the server closes
// while idle is closed towards the client too.
//
// Requests and answers are framed by their Content-Length (the server's answers carry
// one); a message with Transfer-Encoding, or a head over 64 KiB, ends its connection.
//
// What the proxy can do to a request that a rule picks (see ProxyFault): hold its answer;
// forward it whole, read the server's whole answer and close the client's connection
// without a byte of it (the server has stored the change, the client does not know); the
// same, and reset the next client connections as soon as they are accepted (the client's
// way back is gone for a while); forward it whole and close the client's connection before
// the server has answered; or forward only part of its body and close both sides (the
// server never gets a whole request). Every fault it caused is kept in events().
//
// Bounds: the proxy listens on 127.0.0.1 only and relays to a loopback server only; it
// accepts at most kMaxConnections connections (those past it are closed at once) and stops
// by itself after `lifetime`, closing every connection; the destructor stops it earlier.
// Thread rule: a thread accepts and a thread serves each connection; the public
// functions may be called from any thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class ProxyFault {
  // The answer is held `delay`, then sent.
  kDelayAnswer,
  // The answer is read and the client's connection closed without a byte of it.
  kLoseAnswer,
  // As kLoseAnswer, closed with a reset; then the next `refusals` connections are reset as
  // soon as they are accepted.
  kLoseAnswerAndRefuse,
  // The head and half of the body (half of the head when there is no body) reach the
  // server, then both sides close.
  kCutRequest,
  // The whole request reaches the server and the client's connection is closed at once,
  // before the server has answered: a copy the client sends straight away may reach the
  // server while the first is still being applied.
  kCloseBeforeAnswer,
};

// Which requests a fault hits: counted by path ("/api/v1/applyChange"), or, with an empty
// path, among the change requests (applyChange and execute) together. The request numbered
// `first` (from 1) is hit, and with `every` = k also every k-th one after it. A request
// whose body repeats, byte for byte, the last one on its path (the client or the clerk
// sending a change again) is not counted and goes through untouched, so that each change
// meets the fault planned for it once.
struct ProxyRule {
  std::string path;
  int first = 1;
  int every = 0;
  ProxyFault fault = ProxyFault::kDelayAnswer;
  std::chrono::milliseconds delay{0};  // kDelayAnswer
  int refusals = 0;                    // kLoseAnswerAndRefuse
};

// One fault the proxy caused, or one connection it refused.
struct ProxyEvent {
  enum class Kind { kDelayed, kAnswerLost, kRequestCut, kClosedBeforeAnswer, kRefused } kind;
  int rule = -1;        // the index of the rule that caused it; -1 for kRefused
  std::string path;     // empty for kRefused
  int ordinal = 0;      // the request's number among those the rule counts
  bool reused = false;  // the request came on a connection that had carried another one
};

class LossyProxy {
 public:
  static constexpr int kMaxConnections = 256;

  // Starts relaying to `server` ("127.0.0.1:PORT"); the first rule that picks a request
  // applies to it. Raises std::runtime_error when `server` is not a loopback address or
  // the proxy cannot listen.
  LossyProxy(const std::string& server, std::vector<ProxyRule> rules,
             std::chrono::seconds lifetime = std::chrono::seconds(120));
  ~LossyProxy();
  LossyProxy(const LossyProxy&) = delete;
  LossyProxy& operator=(const LossyProxy&) = delete;

  // Where clients connect: "127.0.0.1:PORT".
  const std::string& address() const noexcept { return address_; }
  // The faults caused so far, in their order.
  std::vector<ProxyEvent> events() const;
  // How many requests went through whole and answered.
  int relayed() const noexcept { return relayed_.load(); }

 private:
  class Relay;

  void acceptLoop();
  // The index of the rule that picks a request for `path` with `body`, counting it; -1
  // when none does.
  int pick(const std::string& path, const std::string& body, int& ordinal);
  void record(ProxyEvent event);
  // Whether a connection just accepted is to be reset, counting it.
  bool refuseNext();
  void refuseMore(int count);

  std::vector<ProxyRule> rules_;
  std::chrono::steady_clock::time_point deadline_;
  uint16_t serverPort_ = 0;
  std::string address_;
  int listener_ = -1;
  int wakeRead_ = -1;  // readable once the proxy stops: every poll watches it
  int wakeWrite_ = -1;
  std::atomic<int> relayed_{0};

  mutable std::mutex mutex_;
  std::vector<int> counts_;  // per rule, the requests it counted; guarded by mutex_
  std::map<std::string, std::string> lastBody_;  // per path; guarded by mutex_
  std::vector<ProxyEvent> events_;               // guarded by mutex_
  int refusalsLeft_ = 0;                         // guarded by mutex_

  std::vector<std::thread> relays_;  // touched by the accepting thread only, joined after it
  std::thread acceptor_;
};
