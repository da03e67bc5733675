/*
 * Fills a fresh database with demo data, then starts the server on it; initialized() runs inside
 * the initializer of `server_` to force that order.
 */
#include "bench/server_load/LoadServer.h"

#include <cstdlib>

#include "server/DatabaseAdmin.h"

using zuvararu::InitializeDatabase;

LoadServer::LoadServer()
    : db_("sqlite"),
      server_(initialized(db_),
              {"--threads", std::to_string(kThreads), "--max-connections-per-address",
               std::to_string(kConnectionsPerAddress)}) {}

const std::string& LoadServer::initialized(const TestDatabase& db) {
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  InitializeDatabase(db.url(), true);
  return db.url();
}
