#pragma once
// LoopbackServer: a `zuvararu-server serve` process on 127.0.0.1 and a port the system
// picks, on the database at `databaseUrl`, for the benchmarks that go over the network.
// Its standard error (one line per request) goes to a temporary file removed at the end.
// Thread rule: one thread.

#include <memory>
#include <string>
#include <vector>

#include "tests/server/http/ServeProcess.h"

class LoopbackServer {
 public:
  // `extra`: further options of `serve` (e.g. "--threads", "16"). Raises
  // std::runtime_error with the server's log when it does not start listening.
  explicit LoopbackServer(const std::string& databaseUrl, std::vector<std::string> extra = {});
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const noexcept { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::string logFile_;
  std::unique_ptr<ServeProcess> process_;
  int port_ = 0;
};
