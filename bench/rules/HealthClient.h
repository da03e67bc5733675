#pragma once
// HealthClient: one plain libcurl easy handle asking a server on loopback GET /health,
// its connection kept alive between requests and TCP_NODELAY on: the cheapest round trip
// that server answers, the reference for the module's requests over HTTP. Given a body, it
// POSTs that body there instead, as the module's client posts a request of that size.
// Thread rule: one thread at a time.

#include <curl/curl.h>

#include <memory>
#include <string>

class HealthClient {
 public:
  // Raises std::runtime_error when libcurl cannot make a handle.
  explicit HealthClient(int port, std::string postBody = {});
  HealthClient(const HealthClient&) = delete;
  HealthClient& operator=(const HealthClient&) = delete;

  // One round trip; the HTTP status. Raises std::runtime_error with libcurl's text when
  // no answer came.
  long get();
  // The connections the last get() opened: 0 when it reused the kept one.
  long newConnections() const;

 private:
  static size_t keepBody(char* data, size_t size, size_t count, void* body);

  struct Cleanup {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
  };
  std::unique_ptr<CURL, Cleanup> handle_;
  std::string url_;
  std::string postBody_;
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers_{nullptr, curl_slist_free_all};
  std::string body_;
  char errorText_[CURL_ERROR_SIZE] = {};
};
