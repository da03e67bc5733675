#pragma once
// AnswerDroppingProxy: a loopback TCP proxy in front of a server that loses the answers of
// its first connections: each of the first `dropped` connections passes its request on and,
// as soon as the server's answer begins (so the server has done the work), is closed on both
// sides without a byte of it reaching the client. Later connections pass both ways.
// Thread rule: connections() from any thread; each connection is served by a thread of its
// own, all stopped and joined by the destructor.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

class AnswerDroppingProxy {
 public:
  AnswerDroppingProxy(int serverPort, int dropped)
      : serverPort_(serverPort), dropped_(dropped), listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("no loopback socket for the proxy");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~AnswerDroppingProxy() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    {
      std::lock_guard lock(mutex_);
      for (int fd : open_) shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : connections_) t.join();
    for (int fd : open_) close(fd);
    close(listener_);
  }
  AnswerDroppingProxy(const AnswerDroppingProxy&) = delete;
  AnswerDroppingProxy& operator=(const AnswerDroppingProxy&) = delete;

  int port() const { return port_; }
  // Connections accepted so far.
  int connections() const { return accepted_; }

 private:
  static sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  void acceptLoop() {
    for (;;) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      if (stopping_) {
        close(client);
        return;
      }
      const bool drop = accepted_++ < dropped_;
      const int server = socket(AF_INET, SOCK_STREAM, 0);
      const sockaddr_in address = loopback(serverPort_);
      if (server < 0 ||
          connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        if (server >= 0) close(server);
        continue;
      }
      std::lock_guard lock(mutex_);
      open_.push_back(client);
      open_.push_back(server);
      connections_.emplace_back([client, server, drop] { relay(client, server, drop); });
    }
  }

  // Passes bytes both ways until a side closes; with `drop`, ends at the answer's first byte.
  static void relay(int client, int server, bool drop) {
    pollfd fds[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[16 * 1024];
    for (;;) {
      if (poll(fds, 2, -1) < 0) break;
      if (fds[0].revents) {
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0 || write(server, buffer, static_cast<size_t>(n)) != n) break;
      }
      if (fds[1].revents) {
        const ssize_t n = read(server, buffer, sizeof buffer);
        if (n <= 0 || drop || write(client, buffer, static_cast<size_t>(n)) != n) break;
      }
    }
    shutdown(client, SHUT_RDWR);
    shutdown(server, SHUT_RDWR);
  }

  int serverPort_;
  int dropped_;
  int port_ = 0;
  int listener_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> open_;  // closed by the destructor once their threads ended
  std::vector<std::thread> connections_;
};
