#include "bench/server_load/StrangerClient.h"

#include <stdexcept>

namespace {

size_t KeepAnswer(char* data, size_t size, size_t count, void* answer) {
  static_cast<std::string*>(answer)->append(data, size * count);
  return size * count;
}

}  // namespace

StrangerClient::StrangerClient(int port, const std::string& fromAddress)
    : handle_(curl_easy_init()),
      url_("http://127.0.0.1:" + std::to_string(port) + "/api/v1/signOn"),
      interface_("host!" + fromAddress) {
  if (!handle_) throw std::runtime_error("libcurl could not make a handle");
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(h, CURLOPT_INTERFACE, interface_.c_str());
  curl_easy_setopt(h, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 30000L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, KeepAnswer);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer_);
}

void StrangerClient::tryName() {
  body_ = R"({"alias":"YANUVA","user":"EXTRANO)" + std::to_string(++tries_) + "_" +
          interface_.substr(5) + R"(","password":"adivina"})";
  answer_.clear();
  CURL* h = handle_.get();
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body_.c_str());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body_.size()));
  const CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) throw std::runtime_error(curl_easy_strerror(code));
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status != 401 && status != 422 && status != 503)
    throw std::runtime_error("sign-on answered " + std::to_string(status) + ": " + answer_);
}
