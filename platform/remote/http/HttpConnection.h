#pragma once
// HttpConnection: one libcurl easy handle kept alive between requests, posting JSON
// bodies to one server. Used by HttpAppServer.
// Failures: raises EConnectionLost when the request or its answer did not get through
// (refused, lost, timed out); EDatabaseError when the server's certificate does not
// verify. Until the server has answered once, a connection that could not be made says
// the server cannot be reached and why (nothing listens on the port, no such host, a
// failed TLS handshake, no route); once it has, the connection was lost. The transfer's
// own error text goes to the exception's detail only.
// Thread rule: one thread at a time (HttpAppServer holds a lock around it).

#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/remote/http/HttpClientOptions.h"

namespace yanuva::transport {

class HttpConnection {
 public:
  struct Answer {
    long status = 0;
    std::string body;
  };

  explicit HttpConnection(const HttpClientOptions& options);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // POSTs `body` to /api/v1/<call>; `token` empty: no session header. `fresh`: over a new
  // connection, not one kept alive (which may have been the one that was lost).
  Answer post(const std::string& call, const std::string& body, const std::string& token,
              bool fresh = false);

 private:
  struct CurlDeleter {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
  };
  struct HeadersDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
  };
  // What the handle was last given, kept while the next requests repeat it (a clerk's
  // look-ups go to one call with one token); the headers outlive the handle.
  std::unique_ptr<curl_slist, HeadersDeleter> headers_;
  std::string token_;
  std::string call_;
  std::string url_;
  std::unique_ptr<CURL, CurlDeleter> handle_;
  std::string baseUrl_;
  std::string server_;     // host:port, as given
  bool answered_ = false;  // the server has answered at least once
  char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace yanuva::transport
