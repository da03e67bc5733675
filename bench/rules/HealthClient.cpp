/*
 * Sets all options on one libcurl handle up front, so that get() only has to perform the transfer
 * and read the status. An empty body leaves libcurl's default GET in place. The handle keeps
 * pointers into this object's members, which is one reason it cannot be copied.
 */
#include "bench/rules/HealthClient.h"

#include <stdexcept>

HealthClient::HealthClient(int port, std::string postBody)
    : handle_(curl_easy_init()),
      url_("http://127.0.0.1:" + std::to_string(port) + "/health"),
      postBody_(std::move(postBody)) {
  if (!handle_) throw std::runtime_error("libcurl could not make a handle");
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, keepBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body_);
  if (postBody_.empty()) return;
  headers_.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
  // A header name with nothing after the colon makes libcurl leave out its own Expect header, so
  // no body waits for a 100 Continue.
  curl_slist_append(headers_.get(), "Expect:");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers_.get());
  // libcurl does not copy this data: postBody_ must stay unchanged while the handle is in use.
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody_.data());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
}

long HealthClient::get() {
  body_.clear();
  if (curl_easy_perform(handle_.get()) != CURLE_OK)
    throw std::runtime_error((postBody_.empty() ? "GET " : "POST ") + url_ +
                             " failed: " + errorText_);
  long status = 0;
  curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status);
  return status;
}

long HealthClient::newConnections() const {
  long count = 0;
  curl_easy_getinfo(handle_.get(), CURLINFO_NUM_CONNECTS, &count);
  return count;
}

// One answer may arrive in several calls, hence the append; returning another size would abort the
// transfer.
size_t HealthClient::keepBody(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}
