#pragma once
// HttpClientOptions: where and how an HTTP client AppServer reaches its server.
// Thread rule: a value type.

#include <string>

namespace yanuva::transport {

struct HttpClientOptions {
  bool tls = false;    // https: the server's certificate is always verified
  std::string server;  // HOST:PORT
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 60000;  // a whole request and its answer
  std::string caFile;           // extra trusted certificates (PEM); empty: the system's
  // Tries of a call whose connection was lost, each after the one before over a new
  // connection, with a short pause between them (retryPauseMs, doubled each time).
  int tries = 3;
  long retryPauseMs = 50;
};

}  // namespace yanuva::transport
