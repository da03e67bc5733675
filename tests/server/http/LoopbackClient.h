#pragma once
// LoopbackClient: plain TCP connections to a loopback server from a chosen local address
// (loopback takes the whole of 127/8, so 127.0.0.2 is another client address than 127.0.0.1),
// for floods of idle or trickling connections and for one request beside them.
// Thread rule: one thread; each object owns its socket and closes it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

class LoopbackClient {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects from `from` to 127.0.0.1:`port`; isOpen() tells whether it worked.
  LoopbackClient(const char* from, int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0)
      close();
  }
  ~LoopbackClient() { close(); }
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  bool isOpen() const { return socket_ >= 0; }

  // False when the server has closed the connection (or it never opened).
  bool send(const std::string& text) {
    return isOpen() && ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) ==
                           static_cast<ssize_t>(text.size());
  }

  // Up to `bytes` of what has arrived, left to read, once something has or `wait` passed.
  std::string peek(size_t bytes, std::chrono::milliseconds wait) {
    pollfd watched{socket_, POLLIN, 0};
    if (!isOpen() || poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return {};
    std::string buffer(bytes, '\0');
    const ssize_t got = recv(socket_, buffer.data(), bytes, MSG_PEEK | MSG_DONTWAIT);
    buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return buffer;
  }

  // Reads up to `bytes` of what has arrived, without waiting; how many it read.
  size_t receive(size_t bytes) {
    std::string buffer(bytes, '\0');
    const ssize_t got =
        isOpen() && bytes > 0 ? recv(socket_, buffer.data(), bytes, MSG_DONTWAIT) : 0;
    return got > 0 ? static_cast<size_t>(got) : 0;
  }

  // Whether the server closed the connection, waiting up to `wait` for it.
  bool closedByServer(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
    if (!isOpen()) return true;
    pollfd watched{socket_, POLLIN | POLLRDHUP, 0};
    if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return false;
    char byte;
    return recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
  }

  // The status of the whole answer to `request`, or 0 when none came within `wait`.
  int ask(const std::string& request, std::chrono::milliseconds wait) {
    if (!send(request)) return 0;
    const Clock::time_point end = Clock::now() + wait;
    std::string answer;
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    while (headerEnd == std::string::npos || answer.size() < headerEnd + 4 + length) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      pollfd watched{socket_, POLLIN, 0};
      if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) return 0;
      char buffer[4096];
      const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
      if (got <= 0) return 0;
      answer.append(buffer, static_cast<size_t>(got));
      if (headerEnd == std::string::npos &&
          (headerEnd = answer.find("\r\n\r\n")) != std::string::npos) {
        const size_t field = answer.find("Content-Length: ");
        if (field != std::string::npos && field < headerEnd)
          length = std::stoul(answer.substr(field + 16));
      }
    }
    // "HTTP/1.1 200 OK"
    return answer.starts_with("HTTP/1.") ? std::stoi(answer.substr(9, 3)) : 0;
  }

  // Lets this process open `files` descriptors, as far as the hard limit allows.
  static void allowOpenFiles(rlim_t files) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min(std::max(limit.rlim_cur, files), limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
  }

 private:
  void close() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
  }
  int socket_;
};
