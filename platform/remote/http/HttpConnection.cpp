#include "platform/remote/http/HttpConnection.h"

#include <cerrno>
#include <mutex>

#include "platform/remote/AppServer.h"
#include "platform/remote/RemoteTexts.h"
#include "platform/rtl/SystemErrorText.h"

namespace yanuva::transport {

namespace {

void initialiseCurlOnce() {
  // Global set-up must happen before handles are used and is not thread-safe in every libcurl
  // build, so concurrent first connections wait here for one initialisation.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  // Returning any other count than the one received makes libcurl abort the transfer.
  return size * count;
}

bool isCertificateFailure(CURLcode code) {
  return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE ||
         code == CURLE_SSL_CERTPROBLEM || code == CURLE_SSL_ISSUER_ERROR;
}

// The host of "host:port" or "[address]:port".
std::string hostOf(const std::string& server) {
  std::string host = server.substr(0, server.rfind(':'));
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return host;
}

// Why a connection to `server` could not be made, or empty when `code` says it was made
// and then failed.
std::string unreachableCause(CURL* handle, CURLcode code, const std::string& server) {
  long systemError = 0;
  curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
  curl_off_t connected = 0;
  curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connected);
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return remote_text::kNoSuchHost + hostOf(server);
    case CURLE_COULDNT_CONNECT:
      if (systemError == ECONNREFUSED || systemError == 0) return remote_text::kNothingListens;
      return SystemErrorText(static_cast<int>(systemError));
    case CURLE_SSL_CONNECT_ERROR:
      return remote_text::kTlsFailed;
    case CURLE_OPERATION_TIMEDOUT:
      if (connected == 0) return SystemErrorText(ETIMEDOUT);
      return {};
    default:
      return {};
  }
}

}  // namespace

HttpConnection::HttpConnection(const HttpClientOptions& options) {
  initialiseCurlOnce();
  handle_.reset(curl_easy_init());
  if (!handle_) throw std::bad_alloc();
  baseUrl_ = std::string(options.tls ? "https://" : "http://") + options.server + "/api/v1/";
  server_ = options.server;
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
}

HttpConnection::~HttpConnection() = default;

HttpConnection::Answer HttpConnection::post(const std::string& call, const std::string& body,
                                            const std::string& token, bool fresh) {
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
  if (!headers_ || token != token_) {
    std::unique_ptr<curl_slist, HeadersDeleter> headers;
    auto add = [&headers](const std::string& header) {
      curl_slist* grown = curl_slist_append(headers.get(), header.c_str());
      if (!grown) throw std::bad_alloc();
      static_cast<void>(headers.release());
      headers.reset(grown);
    };
    add("Content-Type: application/json");
    add("Expect:");  // no 100-continue round trip for large bodies
    if (!token.empty()) add("Authorization: Bearer " + token);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    headers_ = std::move(headers);
    token_ = token;
  }
  if (url_.empty() || call != call_) {
    url_ = baseUrl_ + call;
    call_ = call;
    curl_easy_setopt(h, CURLOPT_URL, url_.c_str());
  }
  Answer answer;
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer.body);
  errorText_[0] = '\0';
  CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    std::string detail = std::string(curl_easy_strerror(code)) + ": " + errorText_;
    if (isCertificateFailure(code))
      throw EDatabaseError(UnicodeString::fromUtf8(remote_text::kCertificate), detail);
    if (!answered_)
      if (const std::string cause = unreachableCause(h, code, server_); !cause.empty())
        throw EConnectionLost(
            UnicodeString::fromUtf8(remote_text::kUnreachable + server_ + ": " + cause), detail);
    throw EConnectionLost(UnicodeString::fromUtf8(remote_text::kConnectionLost), detail);
  }
  answered_ = true;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

}  // namespace yanuva::transport
