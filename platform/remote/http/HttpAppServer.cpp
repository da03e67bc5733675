#include "platform/remote/http/HttpAppServer.h"

#include <cctype>
#include <charconv>
#include <mutex>

#include "platform/remote/ProtocolJson.h"
#include "platform/remote/http/HttpConnection.h"

using protocol::Json;

namespace {

// HOST:PORT with a name, an IPv4 address or a bracketed IPv6 address; nothing that
// could change the meaning of the URL built from it.
bool isHostPort(const std::string& server) {
  size_t colon = server.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == server.size()) return false;
  int port = 0;
  const char* first = server.data() + colon + 1;
  const char* last = server.data() + server.size();
  auto [end, error] = std::from_chars(first, last, port);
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
  explicit Connection(const HttpClientOptions& options) : http_(options) {}

  // Sends one call and returns its answer; raises the server's refusal as EDatabaseError.
  Json call(const std::string& name, const Json& request, const std::string& token) {
    HttpConnection::Answer answer;
    {
      std::lock_guard lock(mutex_);
      answer = http_.post(name, protocol::dump(request), token);
    }
    Json json;
    try {
      json = protocol::parse(answer.body);
    } catch (const EDatabaseError&) {
      throw unreadable(answer.status);
    }
    protocol::raiseIfError(json);
    if (answer.status != 200) throw unreadable(answer.status);
    return json;
  }

 private:
  static EDatabaseError unreadable(long status) {
    return EDatabaseError(UnicodeString::fromUtf8(
        "Respuesta no válida del servidor de aplicaciones (HTTP " + std::to_string(status) + ")"));
  }

  std::mutex mutex_;
  HttpConnection http_;
};

namespace {

// Decodes an answer; a well-formed JSON answer of the wrong shape is the server's fault.
template <typename Decode>
auto decodeAnswer(const Json& json, Decode decode) {
  try {
    return decode(json);
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(
        UnicodeString::fromUtf8("Respuesta no válida del servidor de aplicaciones"), e.detail());
  }
}

Json statementRequest(const std::string& provider, const UnicodeString& commandText,
                      const std::vector<ParamValue>& params) {
  return Json{{"provider", provider},
              {"commandText", commandText.toUtf8()},
              {"params", protocol::toJson(params)}};
}

}  // namespace

HttpAppServer::HttpAppServer(HttpClientOptions options) {
  if (!isHostPort(options.server))
    throw EDatabaseError(UnicodeString::fromUtf8(
        "Dirección del servidor de aplicaciones no válida: " + options.server));
  connection_ = std::make_unique<Connection>(options);
}

HttpAppServer::~HttpAppServer() = default;

SessionInfo HttpAppServer::signOn(const SignOnRequest& request) {
  Json answer = connection_->call("signOn", protocol::toJson(request), {});
  return decodeAnswer(answer, protocol::sessionInfoFromJson);
}

void HttpAppServer::signOff(const std::string& token) {
  connection_->call("signOff", Json::object(), token);
}

DataPacket HttpAppServer::getRecords(const std::string& token, const std::string& provider,
                                     const UnicodeString& commandText,
                                     const std::vector<ParamValue>& params) {
  Json answer =
      connection_->call("getRecords", statementRequest(provider, commandText, params), token);
  return decodeAnswer(answer, protocol::dataPacketFromJson);
}

void HttpAppServer::applyChange(const std::string& token, const std::string& provider,
                                const ChangeRecord& change) {
  connection_->call("applyChange",
                    Json{{"provider", provider}, {"change", protocol::toJson(change)}}, token);
}

int HttpAppServer::execute(const std::string& token, const std::string& provider,
                           const UnicodeString& commandText,
                           const std::vector<ParamValue>& params) {
  Json answer =
      connection_->call("execute", statementRequest(provider, commandText, params), token);
  return decodeAnswer(answer, [](const Json& json) {
    auto it = json.find("rowsAffected");
    if (it == json.end() || !it->is_number_integer())
      throw EDatabaseError(UnicodeString(), "rowsAffected missing");
    return it->get<int>();
  });
}

MethodResult HttpAppServer::callMethod(const std::string& token, const MethodCall& call) {
  Json answer = connection_->call("callMethod", protocol::toJson(call), token);
  return decodeAnswer(answer, protocol::methodResultFromJson);
}
