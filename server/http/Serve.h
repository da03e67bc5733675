#pragma once
// `zuvararu-server serve`: exposes an in-process application server over HTTP(S) until
// SIGTERM or SIGINT, then finishes the requests under way and returns 0. Returns 1, with
// the reason on standard error, when the database, the address or the TLS files cannot
// be used. GET /health answers from a check of the server's database.

#include <string>

struct ServeOptions {
  std::string databaseUrl;
  std::string listen;   // HOST:PORT
  std::string tlsCert;  // both empty: plain HTTP
  std::string tlsKey;
  unsigned threads = 8;  // worker threads of the HTTP server
};

int RunServe(const ServeOptions& options);
