#pragma once
// PostingServer: a fresh demo database on "sqlite" or "postgresql" and a `serve` process
// on loopback with 16 worker threads on it, where the posting workstations post plans.
// Thread rule: one thread.

#include <string>

#include "bench/rules/LoopbackServer.h"
#include "tests/support/TestDatabase.h"

class PostingServer {
 public:
  static constexpr int kThreads = 16;

  // Requires: YANUVA_TEST_PG_URL (a superuser URL) for "postgresql". Raises when the
  // database cannot be made or the server does not start.
  explicit PostingServer(const std::string& backend);

  std::string address() const { return server_.address(); }

 private:
  // Gives `db` the schema and the demo data before the server starts on it; its URL.
  static const std::string& initialized(const TestDatabase& db);

  TestDatabase db_;  // declared first: the server stops before its database is dropped
  LoopbackServer server_;
};
