#pragma once
// RawHttp: plain HTTP requests a well-behaved client never sends (other methods, unknown
// calls, broken bodies), on one kept-alive libcurl handle.
// Thread rule: one thread at a time.

#include <curl/curl.h>

#include <memory>
#include <string>

class RawHttp {
 public:
  struct Answer {
    long status = 0;
    std::string body;
    long newConnections = 0;
    std::string contentType;
  };

  // `timeoutMs`: the longest wait for one answer.
  explicit RawHttp(long timeoutMs = 10000) : handle_(curl_easy_init()), timeoutMs_(timeoutMs) {}

  // POST /api/v1/`call` to a server on loopback `port`, with the session `token` when given.
  Answer call(int port, const std::string& call, const std::string& body,
              const std::string& token = {}) {
    return send("POST", "http://127.0.0.1:" + std::to_string(port) + "/api/v1/" + call, body,
                token.empty() ? "" : "Authorization: Bearer " + token);
  }

  // Sends the next requests from the local `address` (loopback takes the whole of 127/8).
  void sendFrom(const std::string& address) {
    curl_easy_setopt(handle_.get(), CURLOPT_INTERFACE, ("host!" + address).c_str());
  }

  Answer send(const std::string& method, const std::string& url, const std::string& body,
              const std::string& header = {}) {
    CURL* h = handle_.get();
    Answer answer;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Expect:");
    if (!header.empty()) headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs_);
    if (method == "POST") {
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else {
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(
        h, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
          static_cast<std::string*>(out)->append(data, size * n);
          return size * n;
        });
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer.body);
    CURLcode code = curl_easy_perform(h);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) return Answer{-1, curl_easy_strerror(code), 0, {}};
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &answer.newConnections);
    const char* type = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
    if (type) answer.contentType = type;
    return answer;
  }

 private:
  struct Deleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
  };
  std::unique_ptr<CURL, Deleter> handle_;
  long timeoutMs_;
};
