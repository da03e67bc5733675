#pragma once
// HttpServer: the application server's HTTP(S) API on libmicrohttpd: POST
// /api/v1/<call> with JSON bodies, answered by an ApiDispatcher on a dispatch pool
// (DispatchPool) while libmicrohttpd's worker threads poll the connections with epoll (or on
// the worker thread itself when its connection is the only one that thread serves); keep-alive,
// TCP_NODELAY on every accepted socket, a body size limit, an idle connection time-out, a deadline
// for receiving each whole request, and limits on open connections in all and per client address.
// TLS 1.2 and 1.3 only, with forward-secret key exchanges and AEAD ciphers. One log line per
// request; libmicrohttpd's own messages go to the log's notes. GET /health, without a session,
// answers from the database's last check (HealthProbe): 200 {"status":"up"} or 503
// {"status":"down"}; other methods on it get 405. Thread rule: construct and stop from one thread;
// requests run on several threads, so the AppServer must accept concurrent calls.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/protocol/AppServer.h"
#include "server/http/ConnectionsPerThread.h"
#include "server/http/HttpApiExport.h"
#include "server/http/HttpServerOptions.h"
#include "server/http/RequestLog.h"

struct MHD_Daemon;

namespace zuvararu::http {

class DispatchPool;
class HealthProbe;
class RequestDeadlines;

class ZUVARARU_HTTP_API_EXPORT HttpServer {
 public:
  // Starts listening; `app` and `log` are borrowed and must outlive the server.
  // Raises EDatabaseError when the address cannot be used or TLS cannot start.
  HttpServer(AppServer& app, HttpServerOptions options, RequestLog& log);
  ~HttpServer();  // stop()
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  uint16_t port() const noexcept { return port_; }

  // Stops accepting connections, lets the requests under way finish and answer (up to
  // the grace time), then closes every connection. Idempotent.
  void stop();

  struct Callbacks;  // libmicrohttpd's entry points

 private:
  friend struct Callbacks;

  AppServer& app_;
  HttpServerOptions options_;
  RequestLog& log_;
  std::unique_ptr<HealthProbe> health_;          // none without options.healthCheck
  std::unique_ptr<RequestDeadlines> deadlines_;  // outlives the daemon
  std::unique_ptr<DispatchPool> dispatch_;       // answers the requests; gone before the daemon
  ConnectionsPerThread connections_;             // outlives the daemon
  MHD_Daemon* daemon_ = nullptr;
  uint16_t port_ = 0;
  std::mutex mutex_;
  std::condition_variable idle_;
  int inFlight_ = 0;  // requests begun and not yet answered completely
};

}  // namespace zuvararu::http
