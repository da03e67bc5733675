#pragma once
// BareHttpServer: a libmicrohttpd daemon on 127.0.0.1 and a port the system picks, polling
// with epoll on its own thread, that answers every request at once on that thread with one
// fixed body and TCP_NODELAY on: the plainest HTTP server, the reference for the
// application server's look-ups over the network.
// Thread rule: constructed and destroyed on one thread; the daemon's thread only reads the
// body.

#include <string>

struct MHD_Daemon;

class BareHttpServer {
 public:
  // Raises std::runtime_error when the daemon does not start.
  explicit BareHttpServer(std::string body);
  ~BareHttpServer();
  BareHttpServer(const BareHttpServer&) = delete;
  BareHttpServer& operator=(const BareHttpServer&) = delete;

  int port() const noexcept { return port_; }

 private:
  std::string body_;
  MHD_Daemon* daemon_ = nullptr;
  int port_ = 0;
};
