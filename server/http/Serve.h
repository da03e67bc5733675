#pragma once
// `zuvararu-server serve`: exposes an in-process application server over HTTP(S) until
// SIGTERM or SIGINT, then finishes the requests under way and returns 0.

#include <string>

struct ServeOptions {
  std::string databaseUrl;
  std::string listen;   // HOST:PORT
  std::string tlsCert;  // both empty: plain HTTP
  std::string tlsKey;
};

int RunServe(const ServeOptions& options);
