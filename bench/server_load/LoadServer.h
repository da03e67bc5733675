#pragma once
// LoadServer: a fresh demo SQLite database and a `serve` process on loopback with 16
// worker threads on it, for hundreds of clients at once. Every client of the benchmark
// comes from 127.0.0.1, so the server is told to take up to kConnectionsPerAddress
// connections from one address instead of its default.
// Thread rule: one thread.

#include <string>

#include "bench/rules/LoopbackServer.h"
#include "tests/support/TestDatabase.h"

class LoadServer {
 public:
  static constexpr int kThreads = 16;
  static constexpr int kConnectionsPerAddress = 512;

  // Raises when the database cannot be made or the server does not start.
  LoadServer();

  std::string address() const { return server_.address(); }
  int port() const noexcept { return server_.port(); }

 private:
  // Gives `db` the schema and the demo data (password "demo") before the server starts
  // on it; its URL.
  static const std::string& initialized(const TestDatabase& db);

  TestDatabase db_;  // declared first: the server stops before its database is dropped
  LoopbackServer server_;
};
