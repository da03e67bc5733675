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
  // One request or answer: its head and its body.
  struct Message {
    Head head;
    std::string body;
    std::string bytes() const { return head.text + body; }
  };

  // Relays one request and its answer, or does the fault a rule asks for; false when the
  // connection is over.
  bool serveOne(bool reused) {
    if (!clientSpeaks()) return false;
    std::optional<Message> request = readMessage(client_, fromClient_, false);
    if (!request) return false;
    const std::string path = PathOf(request->head.firstLine);
    int ordinal = 0;
    const int index = proxy_.pick(path, request->body, ordinal);
    const ProxyFault* fault =
        index < 0 ? nullptr : &proxy_.rules_[static_cast<size_t>(index)].fault;
    // Each fault is recorded before the client can see it, so that events() keeps the
    // order in which the client met them.
    const auto record = [&](ProxyEvent::Kind kind) {
      proxy_.record({kind, index, path, ordinal, reused});
    };

    if (fault && *fault == ProxyFault::kCutRequest) {
      record(ProxyEvent::Kind::kRequestCut);
      const std::string whole = request->bytes();
      const size_t head = request->head.text.size();
      const size_t cut = request->body.empty() ? head / 2 : head + request->body.size() / 2;
      writeAll(server_, std::string_view(whole).substr(0, cut));
      return false;
    }
    if (!writeAll(server_, request->bytes())) return false;
    if (fault && *fault == ProxyFault::kCloseBeforeAnswer) {
      record(ProxyEvent::Kind::kClosedBeforeAnswer);
      client_.close();
      // The server's connection stays until its answer, so that it applies the request.
      readMessage(server_, fromServer_, true);
      return false;
    }
    std::optional<Message> answer = readMessage(server_, fromServer_, true);
    if (!answer) return false;
    if (fault &&
        (*fault == ProxyFault::kLoseAnswer || *fault == ProxyFault::kLoseAnswerAndRefuse)) {
      record(ProxyEvent::Kind::kAnswerLost);
      if (*fault == ProxyFault::kLoseAnswerAndRefuse) {
        proxy_.refuseMore(proxy_.rules_[static_cast<size_t>(index)].refusals);
        client_.abort();
      }
      return false;
    }
    if (fault && *fault == ProxyFault::kDelayAnswer) {
      record(ProxyEvent::Kind::kDelayed);
      if (!pause(proxy_.rules_[static_cast<size_t>(index)].delay)) return false;
    }
    if (!writeAll(client_, answer->bytes())) return false;
    ++proxy_.relayed_;
    return !answer->head.closes && !request->head.closes;
  }

  // Waits until the client sends its next request; false when the server closes its side
  // first (the client's then goes too), the client closes, or the proxy stops.
  bool clientSpeaks() {
    if (!fromClient_.empty()) return true;
    for (;;) {
      pollfd fds[3] = {
          {client_.fd(), POLLIN, 0}, {server_.fd(), POLLIN, 0}, {proxy_.wakeRead_, POLLIN, 0}};
      const int rc = poll(fds, 3, remainingMs());
      if (rc < 0 && errno == EINTR) continue;
      if (rc <= 0 || fds[2].revents) return false;
      if (fds[0].revents) return true;
      if (fds[1].revents) return false;
    }
  }

  // The next message from `from`; none at its end, on an error, for a message framed by
  // anything but Content-Length, or when the proxy stops. An answer without a length
  // ends with its connection.
  std::optional<Message> readMessage(Socket& from, std::string& buffer, bool answer) {
    std::optional<Head> head = readHead(from, buffer);
    if (!head || head->chunked) return std::nullopt;
    Message message{std::move(*head), {}};
    if (message.head.contentLength) {
      const size_t length = *message.head.contentLength;
      while (buffer.size() < length)
        if (!receive(from, buffer)) return std::nullopt;
      message.body = buffer.substr(0, length);
      buffer.erase(0, length);
    } else if (answer) {
      while (receive(from, buffer)) {
      }
      message.body = std::move(buffer);
      buffer.clear();
      message.head.closes = true;
    }
    return message;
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

  // The next head from `from`, the bytes after it left in `buffer`.
  std::optional<Head> readHead(Socket& from, std::string& buffer) {
    size_t end;
    while ((end = buffer.find(kHeadEnd)) == std::string::npos) {
      if (buffer.size() > kMaxHead || !receive(from, buffer)) return std::nullopt;
    }
    std::string text = buffer.substr(0, end + kHeadEnd.size());
    buffer.erase(0, end + kHeadEnd.size());
    return ParseHead(std::move(text));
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
