#pragma once
// StrangerClient: someone with no account flooding sign-on from one loopback address of
// its own (loopback takes the whole of 127/8), each try under a new user name, on one
// plain libcurl handle kept alive. The refusals it provokes are what it is for: a bad
// login (401), a throttled address (422) and a busy hashing pool (503).
// Thread rule: one thread at a time.

#include <curl/curl.h>

#include <memory>
#include <string>

class StrangerClient {
 public:
  // Raises std::runtime_error when libcurl cannot make a handle.
  StrangerClient(int port, const std::string& fromAddress);

  // One try. Raises std::runtime_error when no answer came or the answer was none of the
  // three refusals.
  void tryName();

 private:
  struct Cleanup {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
  };
  std::unique_ptr<CURL, Cleanup> handle_;
  std::string url_;
  std::string interface_;
  std::string body_;
  std::string answer_;
  long tries_ = 0;
};
