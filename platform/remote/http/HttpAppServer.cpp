#include "platform/remote/http/HttpAppServer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/protocol/AnswerBody.h"
#include "platform/protocol/Messages.h"
#include "platform/remote/RemoteTexts.h"
#include "platform/remote/http/HttpConnection.h"

namespace yanuva::transport {

namespace protocol = yanuva::protocol;

namespace {

// HOST:PORT with a name, an IPv4 address or a bracketed IPv6 address; nothing that
// could change the meaning of the URL built from it.
bool isHostPort(const std::string& server) {
  // The last colon splits host from port, so the colons of an IPv6 address stay in the host:
  // "[::1]:8080" gives "[::1]" and 8080.
  size_t colon = server.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == server.size()) return false;
  int port = 0;
  const char* first = server.data() + colon + 1;
  const char* last = server.data() + server.size();
  auto [end, error] = std::from_chars(first, last, port);
  // Overflow sets error, and trailing characters leave end short of last, so "80a" is refused just
  // as 0 and 65536 are.
  if (error != std::errc() || end != last || port < 1 || port > 65535) return false;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(server[i]);
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '[' || c == ']' || c == ':'))
      return false;
  }
  return true;
}

}  // namespace

class HttpAppServer::Connection {
 public:
  explicit Connection(const HttpClientOptions& options)
      : http_(options), tries_(std::max(options.tries, 1)), pauseMs_(options.retryPauseMs) {}

  // Sends one call and returns its answer; raises the server's refusal as EDatabaseError.
  protocol::AnswerBody call(const std::string& name, const std::string& request,
                            const std::string& token, bool repeatable = true) {
    return read(post(name, request, token, repeatable));
  }

  // Sends one call and returns its answer as it came; a `repeatable` one is sent again over a
  // new connection while its connection is lost and tries are left.
  HttpConnection::Answer post(const std::string& name, const std::string& request,
                              const std::string& token, bool repeatable = true) {
    std::lock_guard lock(mutex_);
    long pause = pauseMs_;
    for (int attempt = 1;; ++attempt) {
      try {
        return http_.post(name, request, token, attempt > 1);
      } catch (const EConnectionLost&) {
        if (!repeatable || attempt >= tries_) throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(pause));
      pause *= 2;
    }
  }

  // The answer's body read; raises the server's refusal as EDatabaseError.
  static protocol::AnswerBody read(const HttpConnection::Answer& answer) {
    std::optional<protocol::AnswerBody> body;
    try {
      body.emplace(answer.body);
    } catch (const EDatabaseError&) {
      // A body that cannot be parsed, such as a proxy's HTML page with status 502, is reported
      // with its HTTP status, the only useful fact left.
      throw unreadable(answer.status);
    }
    // This stands outside the try block so that a refusal keeps its message and reason, and before
    // the status test so that the server's own words win over a bare HTTP number.
    body->raiseIfError();
    if (answer.status != 200) throw unreadable(answer.status);
    return std::move(*body);
  }

 private:
  static EDatabaseError unreadable(long status) {
    return EDatabaseError(UnicodeString::fromUtf8(std::string(remote_text::kBadAnswer) + " (HTTP " +
                                                  std::to_string(status) + ")"));
  }

  std::mutex mutex_;
  HttpConnection http_;
  int tries_;
  long pauseMs_;
};

namespace {

// Decodes an answer; a well-formed JSON answer of the wrong shape is the server's fault.
template <typename Decode>
auto decodeAnswer(const protocol::AnswerBody& answer, Decode decode) {
  try {
    return std::invoke(decode, answer);
  } catch (const EDatabaseError& e) {
    // The decoder's message is replaced by one meant for the user, and its detail is kept for
    // diagnosis.
    throw EDatabaseError(UnicodeString::fromUtf8(remote_text::kBadAnswer), e.detail());
  }
}

}  // namespace

HttpAppServer::HttpAppServer(HttpClientOptions options) {
  if (!isHostPort(options.server))
    throw EDatabaseError(UnicodeString::fromUtf8(remote_text::kBadServerAddress + options.server));
  connection_ = std::make_unique<Connection>(options);
}

HttpAppServer::~HttpAppServer() = default;

SessionInfo HttpAppServer::signOn(const SignOnRequest& request) {
  protocol::AnswerBody answer =
      connection_->call("signOn", protocol::encodeSignOn(request), {}, false);
  return decodeAnswer(answer, &protocol::AnswerBody::session);
}

void HttpAppServer::signOff(const std::string& token) {
  connection_->call("signOff", protocol::encodeEmpty(), token, false);
}

DataPacket HttpAppServer::getRecords(const std::string& token, const std::string& provider,
                                     const UnicodeString& commandText,
                                     const std::vector<ParamValue>& params) {
  HttpConnection::Answer answer = connection_->post(
      "getRecords", protocol::encodeStatementRequest(provider, commandText, params), token);
  // A successful answer is first offered to readPacket, which works straight from the body text.
  // When it yields no packet, the same answer takes the general path below, which raises a refusal
  // or decodes the packet; nothing is posted twice.
  if (answer.status == 200)
    if (std::optional<DataPacket> packet = protocol::readPacket(answer.body))
      return std::move(*packet);
  return decodeAnswer(Connection::read(answer), &protocol::AnswerBody::packet);
}

void HttpAppServer::applyChange(const std::string& token, const std::string& provider,
                                const ChangeRecord& change) {
  connection_->call("applyChange", protocol::encodeChangeRequest(provider, change), token,
                    !change.requestId.empty());
}

int HttpAppServer::execute(const std::string& token, const std::string& provider,
                           const UnicodeString& commandText, const std::vector<ParamValue>& params,
                           const std::string& requestId) {
  protocol::AnswerBody answer = connection_->call(
      "execute", protocol::encodeExecuteRequest(provider, commandText, params, requestId), token,
      !requestId.empty());
  return decodeAnswer(answer, &protocol::AnswerBody::rowsAffected);
}

MethodResult HttpAppServer::callMethod(const std::string& token, const MethodCall& call) {
  protocol::AnswerBody answer =
      connection_->call("callMethod", protocol::encodeMethodCall(call), token);
  return decodeAnswer(answer, &protocol::AnswerBody::methodResult);
}

}  // namespace yanuva::transport
