/*
 * Serves one stored text to whatever request arrives, with the daemon's thread calling back into
 * Answer and NoDelay. The constructor gives the daemon a pointer to body_, which Answer wraps in a
 * response without copying. The text therefore has to stay unchanged and in place until the
 * destructor has stopped the daemon.
 */
#include "bench/lookup/BareHttpServer.h"

#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <stdexcept>

namespace {

MHD_Result Answer(void* body, MHD_Connection* connection, const char*, const char*, const char*,
                  const char*, size_t* uploadSize, void** requestState) {
  // The first call brings the headers only; the answer goes with the second.
  if (!*requestState) {
    *requestState = connection;
    return MHD_YES;
  }
  // Zeroing the size tells the daemon that the upload was consumed. It calls again with none left,
  // and only then is the answer queued.
  if (*uploadSize != 0) {
    *uploadSize = 0;
    return MHD_YES;
  }
  auto& text = *static_cast<std::string*>(body);
  MHD_Response* response =
      MHD_create_response_from_buffer(text.size(), text.data(), MHD_RESPMEM_PERSISTENT);
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
  const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
  // Drops only this function's reference; a queued response is kept by the daemon until it is
  // sent.
  MHD_destroy_response(response);
  return queued;
}

void NoDelay(void*, MHD_Connection* connection, void**, MHD_ConnectionNotificationCode event) {
  if (event != MHD_CONNECTION_NOTIFY_STARTED) return;
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  if (!info) return;
  int on = 1;
  // Without this, Nagle's algorithm could hold back small segments and add waiting time to the
  // measured round trip.
  setsockopt(info->connect_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

BareHttpServer::BareHttpServer(std::string body) : body_(std::move(body)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed port in address makes the system choose one, read back below.
  daemon_ = MHD_start_daemon(MHD_USE_EPOLL_INTERNAL_THREAD, 0, nullptr, nullptr, &Answer, &body_,
                             MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_NOTIFY_CONNECTION, &NoDelay,
                             nullptr, MHD_OPTION_END);
  if (!daemon_) throw std::runtime_error("the bare HTTP server did not start");
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : 0;
}

// Stopping ends the daemon's thread before body_, which it reads, is destroyed.
BareHttpServer::~BareHttpServer() { MHD_stop_daemon(daemon_); }
