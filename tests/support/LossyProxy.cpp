#include "tests/support/LossyProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxHead = 64 * 1024;
constexpr std::string_view kHeadEnd = "\r\n\r\n";

// One socket, closed at the end; a reset instead of an orderly close when asked.
class Socket {
 public:
  explicit Socket(int fd = -1) noexcept : fd_(fd) {}
  ~Socket() { close(); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  // Takes `fd` over, closing the one held.
  void adopt(int fd) noexcept {
    close();
    fd_ = fd;
  }

  int fd() const noexcept { return fd_; }
  bool open() const noexcept { return fd_ >= 0; }
  // Hands the descriptor over; this then holds none.
  int release() noexcept { return std::exchange(fd_, -1); }
  void close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // The peer gets a reset, not an end of stream.
  void abort() noexcept {
    if (fd_ < 0) return;
    const linger at_once{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
    close();
  }

 private:
  int fd_;
};

void NoDelay(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The port of "127.0.0.1:PORT"; raises for anything else.
uint16_t LoopbackPort(const std::string& server) {
  constexpr std::string_view host = "127.0.0.1:";
  int port = 0;
  const char* last = server.data() + server.size();
  if (server.size() > host.size() && server.compare(0, host.size(), host) == 0) {
    const auto [end, error] = std::from_chars(server.data() + host.size(), last, port);
    if (error == std::errc() && end == last && port > 0 && port < 65536)
      return static_cast<uint16_t>(port);
  }
  throw std::runtime_error("LossyProxy relays to a loopback server only, not " + server);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A message head split into what framing needs.
struct Head {
  std::string text;  // up to and including the blank line
  std::string firstLine;
  std::optional<size_t> contentLength;
  bool chunked = false;
  bool closes = false;  // "Connection: close"
};

std::optional<Head> ParseHead(std::string text) {
  Head head;
  head.text = std::move(text);
  const std::string_view all(head.text);
  size_t at = all.find("\r\n");
  head.firstLine = std::string(all.substr(0, at));
  while (at + 2 < all.size()) {
    const size_t start = at + 2;
    at = all.find("\r\n", start);
    const std::string_view line = all.substr(start, at - start);
    if (line.empty()) break;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string name = Lower(line.substr(0, colon));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (name == "content-length") {
      size_t length = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
      head.contentLength = length;
    } else if (name == "transfer-encoding") {
      head.chunked = true;
    } else if (name == "connection") {
      head.closes = Lower(value) == "close";
    }
  }
  return head;
}

// The path of a request line "METHOD PATH VERSION".
std::string PathOf(const std::string& requestLine) {
  const size_t first = requestLine.find(' ');
  const size_t second = requestLine.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return {};
  return requestLine.substr(first + 1, second - first - 1);
}

bool IsChangeRequest(const std::string& path) {
  return path == "/api/v1/applyChange" || path == "/api/v1/execute";
}

}  // namespace

// One client connection and its connection to the server.
class LossyProxy::Relay {
 public:
  Relay(LossyProxy& proxy, int client) : proxy_(proxy), client_(client) {}

  void run() {
    NoDelay(client_.fd());
    server_.adopt(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = Loopback(proxy_.serverPort_);
    if (!server_.open() ||
        connect(server_.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      return;
    NoDelay(server_.fd());
    for (int served = 0;; ++served)
      if (!serveOne(served > 0)) return;
  }

 private:
  // Relays one request and its answer, or does the fault a rule asks for; false when the
  // connection is over.
  bool serveOne(bool reused) {
    // Between requests the server may close its side: the client's then goes too.
    if (!readable(client_, server_)) return false;
    std::optional<Head> request = readHead(client_, fromClient_);
    if (!request || request->chunked) return false;
    std::string body;
    if (!readBody(client_, fromClient_, request->contentLength.value_or(0), body)) return false;
    const std::string path = PathOf(request->firstLine);
    int ordinal = 0;
    const int index = proxy_.pick(path, body, ordinal);
    const ProxyRule* rule = index < 0 ? nullptr : &proxy_.rules_[static_cast<size_t>(index)];

    // Each fault is recorded before the client can see it, so that events() keeps the
    // order in which the client met them.
    if (rule && rule->fault == ProxyFault::kCutRequest) {
      proxy_.record({ProxyEvent::Kind::kRequestCut, index, path, ordinal, reused});
      const std::string whole = request->text + body;
      const size_t cut =
          body.empty() ? request->text.size() / 2 : request->text.size() + body.size() / 2;
      writeAll(server_, std::string_view(whole).substr(0, cut));
      server_.close();
      client_.close();
      return false;
    }
    if (!writeAll(server_, request->text + body)) return false;
    if (rule && rule->fault == ProxyFault::kCloseBeforeAnswer) {
      proxy_.record({ProxyEvent::Kind::kClosedBeforeAnswer, index, path, ordinal, reused});
      client_.close();
      // The server's connection stays until its answer, so that it applies the request.
      if (std::optional<Head> unheard = readHead(server_, fromServer_))
        if (unheard->contentLength) {
          std::string discarded;
          readBody(server_, fromServer_, *unheard->contentLength, discarded);
        }
      return false;
    }
    std::optional<Head> answer = readHead(server_, fromServer_);
    if (!answer || answer->chunked) return false;
    std::string answerBody;
    if (answer->contentLength) {
      if (!readBody(server_, fromServer_, *answer->contentLength, answerBody)) return false;
    } else {
      readToEnd(server_, fromServer_, answerBody);
      answer->closes = true;
    }

    if (rule && (rule->fault == ProxyFault::kLoseAnswer ||
                 rule->fault == ProxyFault::kLoseAnswerAndRefuse)) {
      proxy_.record({ProxyEvent::Kind::kAnswerLost, index, path, ordinal, reused});
      if (rule->fault == ProxyFault::kLoseAnswerAndRefuse) {
        proxy_.refuseMore(rule->refusals);
        client_.abort();
      } else {
        client_.close();
      }
      return false;
    }
    if (rule && rule->fault == ProxyFault::kDelayAnswer) {
      proxy_.record({ProxyEvent::Kind::kDelayed, index, path, ordinal, reused});
      if (!pause(rule->delay)) return false;
    }
    if (!writeAll(client_, answer->text + answerBody)) return false;
    ++proxy_.relayed_;
    return !answer->closes && !request->closes;
  }

  // Waits until `wanted` has bytes (or its end); false when `other` ends first, or the
  // proxy stops.
  bool readable(Socket& wanted, Socket& other) {
    if (!fromClient_.empty()) return true;
    for (;;) {
      pollfd fds[3] = {
          {wanted.fd(), POLLIN, 0}, {other.fd(), POLLIN, 0}, {proxy_.wakeRead_, POLLIN, 0}};
      const int rc = poll(fds, 3, remainingMs());
      if (rc < 0 && errno == EINTR) continue;
      if (rc <= 0 || fds[2].revents) return false;
      if (fds[0].revents) return true;
      if (fds[1].revents) return false;
    }
  }

  // Some bytes of `from` appended to `buffer`; false at its end, on an error, or when the
  // proxy stops.
  bool receive(Socket& from, std::string& buffer) {
    for (;;) {
      pollfd fds[2] = {{from.fd(), POLLIN, 0}, {proxy_.wakeRead_, POLLIN, 0}};
      const int rc = poll(fds, 2, remainingMs());
      if (rc < 0 && errno == EINTR) continue;
      if (rc <= 0 || fds[1].revents) return false;
      char chunk[16384];
      const ssize_t got = recv(from.fd(), chunk, sizeof chunk, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(got));
      return true;
    }
  }

  std::optional<Head> readHead(Socket& from, std::string& buffer) {
    size_t end;
    while ((end = buffer.find(kHeadEnd)) == std::string::npos) {
      if (buffer.size() > kMaxHead || !receive(from, buffer)) return std::nullopt;
    }
    std::string text = buffer.substr(0, end + kHeadEnd.size());
    buffer.erase(0, end + kHeadEnd.size());
    return ParseHead(std::move(text));
  }

  bool readBody(Socket& from, std::string& buffer, size_t length, std::string& body) {
    while (buffer.size() < length)
      if (!receive(from, buffer)) return false;
    body = buffer.substr(0, length);
    buffer.erase(0, length);
    return true;
  }

  void readToEnd(Socket& from, std::string& buffer, std::string& body) {
    while (receive(from, buffer)) {
    }
    body = std::move(buffer);
    buffer.clear();
  }

  bool writeAll(Socket& to, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = send(to.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Sleeps `delay`; false when the proxy stops meanwhile.
  bool pause(std::chrono::milliseconds delay) {
    pollfd wake{proxy_.wakeRead_, POLLIN, 0};
    const int ms = std::min<int>(static_cast<int>(delay.count()), remainingMs());
    return poll(&wake, 1, ms) == 0;
  }

  int remainingMs() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(proxy_.deadline_ - Clock::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
  }

  LossyProxy& proxy_;
  Socket client_;
  Socket server_;
  std::string fromClient_;  // bytes read past the message at hand
  std::string fromServer_;
};

LossyProxy::LossyProxy(const std::string& server, std::vector<ProxyRule> rules,
                       std::chrono::seconds lifetime)
    : rules_(std::move(rules)),
      deadline_(Clock::now() + lifetime),
      serverPort_(LoopbackPort(server)),
      counts_(rules_.size(), 0) {
  int wake[2];
  if (pipe2(wake, O_CLOEXEC) != 0) throw std::runtime_error("LossyProxy: pipe failed");
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener_, 64) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    for (int fd : {listener_, wakeRead_, wakeWrite_})
      if (fd >= 0) close(fd);
    throw std::runtime_error("LossyProxy cannot listen on 127.0.0.1");
  }
  address_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LossyProxy::~LossyProxy() {
  const char stop = 's';
  static_cast<void>(write(wakeWrite_, &stop, 1));
  acceptor_.join();
  for (std::thread& relay : relays_) relay.join();
  for (int fd : {listener_, wakeRead_, wakeWrite_}) close(fd);
}

void LossyProxy::acceptLoop() {
  int accepted = 0;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    const int rc = poll(fds, 2, static_cast<int>(std::max<int64_t>(left, 0)));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0 || fds[1].revents) return;
    Socket client(accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
    if (!client.open()) continue;
    if (refuseNext()) {
      client.abort();
      record({ProxyEvent::Kind::kRefused, -1, {}, 0, false});
      continue;
    }
    if (++accepted > kMaxConnections) continue;
    relays_.emplace_back([this, fd = client.release()] { Relay(*this, fd).run(); });
  }
}

int LossyProxy::pick(const std::string& path, const std::string& body, int& ordinal) {
  std::lock_guard lock(mutex_);
  std::string& last = lastBody_[path];
  if (last == body && !body.empty()) return -1;
  last = body;
  int picked = -1;
  for (size_t i = 0; i < rules_.size(); ++i) {
    const ProxyRule& rule = rules_[i];
    if (rule.path.empty() ? !IsChangeRequest(path) : rule.path != path) continue;
    const int n = ++counts_[i];
    const bool hit =
        n == rule.first || (rule.every > 0 && n > rule.first && (n - rule.first) % rule.every == 0);
    if (hit && picked < 0) {
      picked = static_cast<int>(i);
      ordinal = n;
    }
  }
  return picked;
}

void LossyProxy::record(ProxyEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

std::vector<ProxyEvent> LossyProxy::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

bool LossyProxy::refuseNext() {
  std::lock_guard lock(mutex_);
  if (refusalsLeft_ == 0) return false;
  --refusalsLeft_;
  return true;
}

void LossyProxy::refuseMore(int count) {
  std::lock_guard lock(mutex_);
  refusalsLeft_ += count;
}
