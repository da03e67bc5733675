#pragma once
// ListenAddress: the HOST:PORT of `serve --listen` ("127.0.0.1:8080", "[::1]:8080").
// Thread rule: a value type.

#include <cstdint>
#include <string>

#include "server/http/HttpApiExport.h"

namespace zuvararu::http {

struct ZUVARARU_HTTP_API_EXPORT ListenAddress {
  std::string host;
  uint16_t port = 0;

  // Raises EDatabaseError "Dirección de escucha no válida: <text>" unless `text` is
  // HOST:PORT with a port from 0 to 65535; 0 lets the system pick a free port, which
  // `serve` then writes in its "escuchando en" line.
  static ListenAddress parse(const std::string& text);

  // Whether only this machine can reach the address: "localhost", 127.0.0.0/8 or ::1. Any
  // other name counts as reachable from elsewhere.
  bool isLoopback() const;
};

}  // namespace zuvararu::http
