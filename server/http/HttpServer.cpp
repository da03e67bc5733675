#include "server/http/HttpServer.h"

#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "server/ServerTexts.h"
#include "server/http/ApiDispatcher.h"
#include "server/http/DispatchPool.h"
#include "server/http/HealthProbe.h"
#include "server/http/HttpTexts.h"
#include "server/http/RequestDeadlines.h"

namespace zuvararu::http {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kApiPrefix = "/api/v1/";
constexpr std::string_view kHealthPath = "/health";

// TLS 1.2 and 1.3; (EC)DHE key exchanges only, so that a stolen key opens no recorded
// session; AES-GCM and ChaCha20-Poly1305 only, so no CBC cipher and no SHA-1 MAC.
constexpr const char* kTlsPriorities =
    "SECURE256:+SECURE128:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-CIPHER-ALL:+AES-256-GCM:"
    "+AES-128-GCM:+CHACHA20-POLY1305:-MAC-ALL:+AEAD:-KX-ALL:+ECDHE-RSA:+ECDHE-ECDSA:+DHE-RSA:"
    "%SAFE_RENEGOTIATION";

// What one request has gathered between libmicrohttpd's calls.
struct RequestState {
  Clock::time_point start = Clock::now();
  std::string client;                      // the peer's numeric address
  std::string id = RequestLog::freshId();  // its log line's, and a fault's reference
  std::string body;
  bool answered = false;
  bool dispatched = false;  // handed to the dispatch pool, its connection suspended
  // The pool's answer, written before the connection is resumed.
  std::optional<ApiDispatcher::Outcome> outcome;
  // The request's log line, written once its answer has gone, off the client's wait.
  std::optional<RequestLog::Request> logLine;
};

// An answer's body, owned by its libmicrohttpd response and counted as held until the
// response is destroyed: once sent in full, or with its connection.
struct HeldBody {
  std::string bytes;
  AnswersInFlight& answers;

  static void release(void* held) {
    auto* body = static_cast<HeldBody*>(held);
    body->answers.release(body->bytes.size());
    delete body;
  }
};

// Frees the resolver's list on every way out of the constructor, including the throws of
// cannotStart.
struct AddressInfo {
  addrinfo* list = nullptr;
  ~AddressInfo() {
    if (list) freeaddrinfo(list);
  }
};

// The numeric address of a connection's peer, for the log.
std::string peerOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "?";
  const sockaddr* address = info->client_addr;
  // getnameinfo wants the length that belongs to the address family, so it is chosen from
  // sa_family.
  const socklen_t size =
      address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  char host[NI_MAXHOST];
  // NI_NUMERICHOST keeps this from asking a name server, which could block the worker thread. A
  // failure gives "?", which also goes to the dispatcher as the client address.
  if (getnameinfo(address, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return "?";
  return host;
}

[[noreturn]] void cannotStart(const std::string& what, const std::string& detail) {
  throw EDatabaseError(UnicodeString::fromUtf8(what), detail);
}

}  // namespace

struct HttpServer::Callbacks {
  static MHD_Result answer(HttpServer& server, MHD_Connection* connection, RequestState& state,
                           const std::string& call, ApiDispatcher::Outcome outcome) {
    state.answered = true;
    if (!server.answers_.hold(outcome.body.size())) {
      std::string target = std::move(outcome.target);
      outcome = answersPending();
      outcome.target = std::move(target);
      server.answers_.hold(outcome.body.size());
    }
    auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - state.start).count();
    state.logLine = RequestLog::Request{call,   outcome.target, state.client,   state.id,
                                        micros, outcome.status, outcome.result, outcome.reason};
    const bool small = AnswersInFlight::small(outcome.body.size());
    auto* body = new HeldBody{std::move(outcome.body), server.answers_};
    MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
        body->bytes.size(), body->bytes.data(), &HeldBody::release, body);
    if (!response) {
      HeldBody::release(body);
      return MHD_NO;
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
    MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(outcome.status), response);
    MHD_destroy_response(response);
    // A small answer is bounded by the connections and their idle time-out; a large one is
    // given its own time to be read.
    if (queued == MHD_YES && !small) server.deadlines_->sending(connection);
    return queued;
  }

  static MHD_Result onRequest(void* self, MHD_Connection* connection, const char* url,
                              const char* method, const char*, const char* upload,
                              size_t* uploadSize, void** requestState) {
    auto& server = *static_cast<HttpServer*>(self);
    std::string_view path(url);
    std::string call(
        path.substr(0, kApiPrefix.size()) == kApiPrefix ? path.substr(kApiPrefix.size()) : path);
    if (call.size() > 64) call.resize(64);
    const bool healthRequest = path == kHealthPath && server.health_;
    if (!*requestState) {
      *requestState = new RequestState;
      static_cast<RequestState*>(*requestState)->client = peerOf(connection);
      {
        std::lock_guard lock(server.mutex_);
        ++server.inFlight_;
      }
      auto& state = *static_cast<RequestState*>(*requestState);
      if (std::strcmp(method, healthRequest ? MHD_HTTP_METHOD_GET : MHD_HTTP_METHOD_POST) != 0)
        return answer(server, connection, state, call, notAllowed());
      const char* length =
          MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
      if (length && std::strtoull(length, nullptr, 10) > server.options_.maxBodyBytes)
        return answer(server, connection, state, call, tooLarge());
      return MHD_YES;
    }
    auto& state = *static_cast<RequestState*>(*requestState);
    if (*uploadSize != 0) {
      if (!state.answered) {
        if (state.body.size() + *uploadSize > server.options_.maxBodyBytes) {
          // A streamed body over the limit: drop the connection rather than read on.
          server.log_.record({.call = call,
                              .client = state.client,
                              .id = state.id,
                              .result = log_text::kRefused,
                              .reason = log_text::kBodyOverLimit});
          return MHD_NO;
        }
        state.body.append(upload, *uploadSize);
      }
      *uploadSize = 0;
      return MHD_YES;
    }
    if (state.outcome) return answer(server, connection, state, call, std::move(*state.outcome));
    if (state.answered || state.dispatched) return MHD_YES;
    server.deadlines_->received(connection);
    // Answered once the request is complete, as the API is, so the connection stays open.
    if (healthRequest) return answer(server, connection, state, call, health(*server.health_));
    const char* authorization =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION);
    std::string token(authorization ? authorization : "");
    // Alone on its thread, the request holds no other connection up: answered here.
    if (aloneOnItsThread(connection))
      return answer(server, connection, state, call, outcomeOf(server, call, token, state));
    // The request is answered on the dispatch pool; this thread goes back to its other
    // connections, and libmicrohttpd calls again with the answer once it is resumed.
    state.dispatched = true;
    MHD_suspend_connection(connection);
    server.dispatch_->run([&server, connection, &state, call, token = std::move(token)] {
      state.outcome = outcomeOf(server, call, token, state);
      MHD_resume_connection(connection);
    });
    return MHD_YES;
  }

  static ApiDispatcher::Outcome outcomeOf(HttpServer& server, const std::string& call,
                                          const std::string& authorization,
                                          const RequestState& state) {
    try {
      return ApiDispatcher(server.app_)
          .handle(call, authorization, state.body, state.client, state.id);
    } catch (const std::exception& fault) {
      return ApiDispatcher::fault(fault.what(), state.id);
    }
  }

  static bool aloneOnItsThread(MHD_Connection* connection) {
    // The context is the counter onConnection stored. If there is none the answer is false, and
    // the request takes the pool.
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info && info->socket_context &&
           ConnectionsPerThread::alone(
               *static_cast<const ConnectionsPerThread::Counter*>(info->socket_context));
  }

  static ApiDispatcher::Outcome notAllowed() {
    return ApiDispatcher::refusal(405, http_text::kMethodNotAllowed);
  }

  // The probe's failure text goes to the log only.
  static ApiDispatcher::Outcome health(HealthProbe& probe) {
    HealthProbe::Status status = probe.status();
    ApiDispatcher::Outcome outcome;
    outcome.status = status.up ? 200 : 503;
    outcome.body = status.up ? R"({"status":"up"})" : R"({"status":"down"})";
    outcome.result = status.up ? log_text::kOk : log_text::kError;
    outcome.reason = std::move(status.failure);
    return outcome;
  }

  static ApiDispatcher::Outcome tooLarge() {
    return ApiDispatcher::refusal(413, http_text::kTooLarge);
  }

  static ApiDispatcher::Outcome answersPending() {
    return ApiDispatcher::refusal(503, http_text::kAnswersPending, refusal_reason::kServerBusy);
  }

  static void onCompleted(void* self, MHD_Connection* connection, void** requestState,
                          MHD_RequestTerminationCode) {
    auto& server = *static_cast<HttpServer*>(self);
    server.deadlines_->answered(connection);
    if (!*requestState) return;
    auto* state = static_cast<RequestState*>(*requestState);
    if (state->logLine) server.log_.record(*state->logLine);
    delete state;
    *requestState = nullptr;
    std::lock_guard lock(server.mutex_);
    --server.inFlight_;
    server.idle_.notify_all();
  }

  // opened() counts for the calling thread, so this relies on libmicrohttpd reporting a new
  // connection on the worker that will serve it. The counter's address becomes the socket context,
  // read by aloneOnItsThread and given back on closing.
  static void onConnection(void* self, MHD_Connection* connection, void** socketContext,
                           MHD_ConnectionNotificationCode event) {
    auto& server = *static_cast<HttpServer*>(self);
    if (event == MHD_CONNECTION_NOTIFY_CLOSED) {
      if (*socketContext)
        ConnectionsPerThread::closed(*static_cast<ConnectionsPerThread::Counter*>(*socketContext));
      server.deadlines_->closed(connection);
      return;
    }
    *socketContext = &server.connections_.opened();
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (!info) return;
    // Without it every small answer waits for the peer's delayed acknowledgement.
    int on = 1;
    setsockopt(info->connect_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    server.deadlines_->opened(connection, info->connect_fd, peerOf(connection));
  }

  static void onMessage(void* self, const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    static_cast<HttpServer*>(self)->log_.note(RequestLog::Severity::Warning, "http: " + line);
  }
};

HttpServer::HttpServer(AppServer& app, HttpServerOptions options, RequestLog& log)
    : app_(app), options_(std::move(options)), log_(log), answers_(options_.maxHeldAnswerBytes) {
  if (options_.healthCheck) health_ = std::make_unique<HealthProbe>(options_.healthCheck);
  // Within a twentieth of the connection limit, idle connections make room for new ones.
  const unsigned crowded = options_.maxConnections - std::max(1u, options_.maxConnections / 20);
  deadlines_ = std::make_unique<RequestDeadlines>(
      RequestDeadlines::Limits{std::chrono::seconds(options_.requestTimeoutSeconds),
                               std::chrono::seconds(options_.answerTimeoutSeconds), crowded,
                               options_.maxConnections},
      [this](const std::string& peer, RequestDeadlines::Cut cut) {
        log_.note(
            RequestLog::Severity::Warning,
            log_text::kClosed + peer +
                (cut == RequestDeadlines::Cut::NoWholeRequest
                     ? log_text::kNoWholeRequest + std::to_string(options_.requestTimeoutSeconds)
                     : log_text::kAnswerUnread + std::to_string(options_.answerTimeoutSeconds)) +
                " s");
      },
      [this](size_t idleClosed, size_t refused) {
        log_.note(RequestLog::Severity::Warning,
                  log_text::kCrowded + std::to_string(idleClosed) + log_text::kCrowdedRoom +
                      std::to_string(refused) + log_text::kCrowdedNoRoom);
      });
  const std::string where = options_.host + ":" + std::to_string(options_.port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  AddressInfo address;
  std::string port = std::to_string(options_.port);
  if (int rc = getaddrinfo(options_.host.c_str(), port.c_str(), &hints, &address.list); rc != 0)
    cannotStart(http_text::kBadListenAddress + where, gai_strerror(rc));

  // epoll, not select(), which stops at descriptor 1024.
  unsigned flags =
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
  if (address.list->ai_family == AF_INET6) flags |= MHD_USE_IPv6;
  const bool tls = !options_.tlsCertPem.empty() || !options_.tlsKeyPem.empty();
  if (tls) {
    if (options_.tlsCertPem.empty() || options_.tlsKeyPem.empty())
      cannotStart(http_text::kTlsPair, http_text::kTlsHalfPair);
    flags |= MHD_USE_TLS;
  }
  // Without TLS the array ends at its first item.
  MHD_OptionItem tlsOptions[] = {
      {tls ? MHD_OPTION_HTTPS_MEM_CERT : MHD_OPTION_END, 0, options_.tlsCertPem.data()},
      {tls ? MHD_OPTION_HTTPS_MEM_KEY : MHD_OPTION_END, 0, options_.tlsKeyPem.data()},
      {tls ? MHD_OPTION_HTTPS_PRIORITIES : MHD_OPTION_END, 0, const_cast<char*>(kTlsPriorities)},
      {MHD_OPTION_END, 0, nullptr},
  };
  dispatch_ = std::make_unique<DispatchPool>(options_.threads);
  // libmicrohttpd splits its connection limit among its threads, so that one thread full
  // would refuse a client while the others have room: each may take the whole limit, and
  // RequestDeadlines holds the server to it.
  const unsigned mhdConnectionLimit = options_.maxConnections * options_.threads;
  daemon_ = MHD_start_daemon(
      flags, options_.port, nullptr, nullptr, &Callbacks::onRequest, this,
      MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::onMessage, this, MHD_OPTION_SOCK_ADDR,
      address.list->ai_addr, MHD_OPTION_THREAD_POOL_SIZE, options_.threads,
      MHD_OPTION_CONNECTION_TIMEOUT, options_.connectionTimeoutSeconds, MHD_OPTION_CONNECTION_LIMIT,
      mhdConnectionLimit, MHD_OPTION_PER_IP_CONNECTION_LIMIT, options_.maxConnectionsPerAddress,
      MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::onCompleted, this, MHD_OPTION_NOTIFY_CONNECTION,
      &Callbacks::onConnection, this, MHD_OPTION_ARRAY, tlsOptions, MHD_OPTION_END);
  if (!daemon_)
    cannotStart(http_text::kCannotStart + where,
                tls ? http_text::kAddressInUseOrBadPem : http_text::kAddressInUse);
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : options_.port;
}

HttpServer::~HttpServer() { stop(); }

void HttpServer::stop() {
  if (!daemon_) return;
  // From here the listening socket belongs to this function, which is why it is closed below,
  // after the daemon has stopped.
  MHD_socket listening = MHD_quiesce_daemon(daemon_);
  // The socket must stay open until the workers are gone, but shut down it refuses new
  // connections at once instead of leaving them waiting in the backlog.
  if (listening != MHD_INVALID_SOCKET) shutdown(listening, SHUT_RDWR);
  {
    // onCompleted takes the same mutex to lower the count, so its notification cannot slip in
    // between the test and the wait. When the grace time runs out, stopping goes on regardless.
    std::unique_lock lock(mutex_);
    idle_.wait_for(lock, std::chrono::seconds(options_.stopGraceSeconds),
                   [this] { return inFlight_ == 0; });
  }
  // The requests still with the pool are answered and their connections resumed first:
  // libmicrohttpd cannot stop with a connection suspended.
  dispatch_.reset();
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
  if (listening != MHD_INVALID_SOCKET) close(listening);
}

}  // namespace zuvararu::http
