#pragma once
// NotifySocket: the service manager's end of $NOTIFY_SOCKET for a test: a Unix datagram
// socket bound in the test's folder, whose path the test hands to the serve process, and
// the notifications the process sent to it, one datagram each.
// Thread rule: one test thread.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

class NotifySocket {
 public:
  explicit NotifySocket(std::string path) : path_(std::move(path)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) throw std::runtime_error("path too long");
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot bind " + path_);
  }
  ~NotifySocket() {
    close(fd_);
    unlink(path_.c_str());
  }
  NotifySocket(const NotifySocket&) = delete;
  NotifySocket& operator=(const NotifySocket&) = delete;

  const std::string& path() const { return path_; }

  // The notifications received until one holds the line `line` (that one included), or all
  // of them when none comes within a generous allowance for a loaded machine.
  std::vector<std::string> until(const std::string& line) {
    std::vector<std::string> seen;
    for (std::string message; !(message = next(30000)).empty();) {
      seen.push_back(message);
      if (HoldsLine(message, line)) break;
    }
    return seen;
  }

  // The notifications that have arrived and not been read yet (of a process that ended).
  std::vector<std::string> pending() {
    std::vector<std::string> seen;
    for (std::string message; !(message = next(0)).empty();) seen.push_back(message);
    return seen;
  }

  static bool HoldsLine(const std::string& message, const std::string& line) {
    return ("\n" + message + "\n").find("\n" + line + "\n") != std::string::npos;
  }

 private:
  // The next notification; empty after `waitMs` without one.
  std::string next(int waitMs) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, waitMs) != 1) return {};
    char buffer[4096];
    const ssize_t size = recv(fd_, buffer, sizeof buffer, 0);
    return size > 0 ? std::string(buffer, static_cast<size_t>(size)) : std::string();
  }

  std::string path_;
  int fd_ = -1;
};

// Whether one of `messages` holds the line `line`.
inline bool Notified(const std::vector<std::string>& messages, const std::string& line) {
  for (const std::string& message : messages)
    if (NotifySocket::HoldsLine(message, line)) return true;
  return false;
}
