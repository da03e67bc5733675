#pragma once
// The application server "ZUvAraru.ZUvAraruDmr" in-process: providers, methods, sign-on
// and sessions on one database. Used by the embedded protocol ("local") and by the HTTP
// server (server/embedded, server/http). Safe to call from several threads at once: each thread
// takes its own database connection from a pool.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/protocol/AppServer.h"

#include "server/ServerExport.h"

namespace zuvararu {

struct AppServerOptions {
  // Session time-outs; the environment variables YANUVA_SESSION_IDLE_SECONDS and
  // YANUVA_SESSION_MAX_SECONDS override the defaults (30 min, 12 h).
  int64_t idleSeconds = 0;         // 0: environment or default
  int64_t absoluteSeconds = 0;     // 0: environment or default
  std::function<int64_t()> clock;  // seconds; the system clock when empty (tests set it)
  // Bounds of every answer and the time limit of client statements; the environment
  // variables YANUVA_MAX_ANSWER_ROWS, YANUVA_MAX_ANSWER_BYTES and YANUVA_STATEMENT_TIMEOUT_MS
  // override the defaults (100,000 rows, 32 MB, 5,000 ms). An answer past a bound is refused
  // with "La consulta devuelve demasiados datos; restrinja los criterios de búsqueda.", a
  // statement past the time limit with "La consulta tardó demasiado; restrinja los
  // criterios de búsqueda."
  int64_t maxAnswerRows = 0;       // 0: environment or default
  int64_t maxAnswerBytes = 0;      // 0: environment or default
  int64_t statementTimeoutMs = 0;  // 0: environment or default
  // How long the server keeps the id and outcome of a change request, so that a copy of it
  // is answered without being applied again; YANUVA_REQUEST_KEEP_SECONDS overrides the
  // default (24 h). A copy arriving later is applied as a new request.
  int64_t requestKeepSeconds = 0;  // 0: environment or default
};

// `databaseUrl` is "sqlite:PATH" or "postgresql://...". Raises EDatabaseError when the
// database cannot be opened or its schema is not initialised.
ZUVARARU_EXPORT std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl);
ZUVARARU_EXPORT std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl,
                                                         const AppServerOptions& options);

}  // namespace zuvararu
