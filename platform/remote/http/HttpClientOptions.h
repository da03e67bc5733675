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
};

}  // namespace yanuva::transport
