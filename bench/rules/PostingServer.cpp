/*
 * Initializes the database inside the initializer list, so that the schema and demo data are in
 * place before the server starts on it.
 */
#include "bench/rules/PostingServer.h"

#include <cstdlib>

#include "server/DatabaseAdmin.h"

using zuvararu::InitializeDatabase;

PostingServer::PostingServer(const std::string& backend)
    : db_(backend), server_(initialized(db_), {"--threads", std::to_string(kThreads)}) {}

const std::string& PostingServer::initialized(const TestDatabase& db) {
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  InitializeDatabase(db.url(), true);
  return db.url();
}
