#pragma once
// HttpServerOptions: how the HTTP API server listens and what it accepts.
// Thread rule: a value type.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zuvararu::http {

struct HttpServerOptions {
  std::string host = "127.0.0.1";  // a numeric IPv4 or IPv6 address, or a name
  uint16_t port = 0;               // 0: any free port (see HttpServer::port)
  unsigned threads = 8;            // worker threads, each serving many connections
  std::string tlsCertPem;          // both empty: plain HTTP
  std::string tlsKeyPem;
  size_t maxBodyBytes = 8 * 1024 * 1024;   // larger bodies get 413
  unsigned connectionTimeoutSeconds = 60;  // idle connections are closed after this
  // Open connections at most, in all and from one client address. Near the limit in all
  // (within a twentieth of it) the connections that have waited longest for a request are
  // closed to make room for new ones (RequestDeadlines); from one address, more are closed
  // at once.
  unsigned maxConnections = 1000;
  // A workstation holds one connection for each module window it has open: an office of 50
  // workstations behind one address holds 50, and a few more while reconnecting.
  unsigned maxConnectionsPerAddress = 64;
  // A connection that has not sent a whole request this long after it opened or after its
  // last answer is closed, however often it sends a byte (RequestDeadlines). The time the
  // server takes to answer does not count.
  unsigned requestTimeoutSeconds = 30;
  // A connection that has not read the whole of its answer this long after it was queued is
  // closed and the answer freed, however often it reads a byte.
  unsigned answerTimeoutSeconds = 60;
  // Bytes of answers queued and not yet read by their clients, in all; past it, a large
  // answer is replaced by a 503 (AnswersInFlight).
  size_t maxHeldAnswerBytes = size_t{256} * 1024 * 1024;
  unsigned stopGraceSeconds = 60;  // longest wait for requests under way at stop
  // GET /health: a trivial read of the database that raises when it does not answer, run
  // on the server's threads one at a time, at most once a second (HealthProbe). Empty: no
  // /health; a GET is refused as any method other than POST.
  std::function<void()> healthCheck;
};

}  // namespace zuvararu::http
