#pragma once
// `zuvararu-server serve`: exposes an in-process application server over HTTP(S) until
// SIGTERM or SIGINT, then finishes the requests under way and returns 0. Returns 1, with
// the reason on standard error, when the database, the address or the TLS files cannot
// be used. On an address other machines reach (not loopback) it refuses to start without TLS
// unless `allowPlainHttp`, and while the demo user still has the demo password. GET /health answers
// from a check of the server's database. It raises its limit of open files to the system's hard
// limit, so that the connection limits, not the descriptors, decide how many clients it holds.

#include <string>

#include "server/http/HttpServerOptions.h"
#include "server/http/ServeExport.h"

namespace zuvararu::http {

struct ServeOptions {
  std::string databaseUrl;
  std::string listen;   // HOST:PORT
  std::string tlsCert;  // both empty: plain HTTP
  std::string tlsKey;
  // Plain HTTP on an address other machines reach (a TLS proxy in front): refused without.
  bool allowPlainHttp = false;
  unsigned threads = 8;  // worker threads of the HTTP server
  // HttpServerOptions' limits: connections in all and per client address, the seconds a
  // connection has to send a whole request and to read a whole answer, and the memory for
  // answers not read yet, in MiB.
  unsigned maxConnections = HttpServerOptions{}.maxConnections;
  unsigned maxConnectionsPerAddress = HttpServerOptions{}.maxConnectionsPerAddress;
  unsigned requestTimeoutSeconds = HttpServerOptions{}.requestTimeoutSeconds;
  unsigned answerTimeoutSeconds = HttpServerOptions{}.answerTimeoutSeconds;
  unsigned answerMemoryMiB =
      static_cast<unsigned>(HttpServerOptions{}.maxHeldAnswerBytes / (1024 * 1024));
};

ZUVARARU_HTTP_EXPORT int RunServe(const ServeOptions& options);

}  // namespace zuvararu::http
