#pragma once
// `zuvararu-server serve`: exposes an in-process application server over HTTP(S) until
// SIGTERM or SIGINT, then finishes the requests under way (for stopGraceSeconds at most) and
// returns 0. SIGHUP reopens the log file and says so in the log. Under systemd (Type=notify)
// it reports READY=1 once it listens and its database has answered a query, STOPPING=1 when a
// signal stops it, and pings the watchdog (ServiceNotifier). Without --database it takes the
// database from the service's credential or environment (ServeDatabaseUrl); with none of them
// it returns 2. Returns 1, with the reason on standard error, when the database, the address,
// the log file or the TLS files cannot be used. On an address other machines reach (not loopback)
// it refuses to start without TLS unless `allowPlainHttp`, and while the demo user still has the
// demo password. GET /health answers from a check of the server's database. It raises its limit of
// open files to the system's hard limit, so that the connection limits, not the descriptors, decide
// how many clients it holds.

#include <string>

#include "server/http/HttpServerOptions.h"
#include "server/http/ServeExport.h"

namespace zuvararu::http {

struct ServeOptions {
  std::string databaseUrl;  // empty: from the service's credential or environment
  std::string listen;       // HOST:PORT
  std::string tlsCert;      // both empty: plain HTTP
  std::string tlsKey;
  // Plain HTTP on an address other machines reach (a TLS proxy in front): refused without.
  bool allowPlainHttp = false;
  std::string logFile;   // empty: the log is standard error as it is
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
  // At SIGTERM, the longest wait for the requests under way; well inside the unit's
  // TimeoutStopSec, after which the service manager kills the process.
  unsigned stopGraceSeconds = 10;
};

ZUVARARU_HTTP_EXPORT int RunServe(const ServeOptions& options);

}  // namespace zuvararu::http
