#pragma once
// RequestLog: one line per HTTP request on standard error (or a test's sink):
//   api call=<call> target=<provider or method> us=<duration> status=<HTTP status>
//       outcome=<ok|refused|error>
// followed, for refusals and errors, by reason="<text>" (the user's message and the fault's
// own detail, such as the database driver's text); status=- when the connection was
// dropped unanswered. Never parameter values, passwords or tokens: callers pass only the
// names above and the error's text.
// Thread rule: safe from any thread; lines are never interleaved.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "server/http/HttpApiExport.h"

namespace zuvararu::http {

class ZUVARARU_HTTP_API_EXPORT RequestLog {
 public:
  using Sink = std::function<void(const std::string& line)>;
  RequestLog();  // standard error
  explicit RequestLog(Sink sink);

  // `status` 0: the connection was dropped without an answer.
  void record(const std::string& call, const std::string& target, int64_t micros, int status,
              const std::string& outcome, const std::string& reason);
  void note(const std::string& text);  // start, stop and transport faults

 private:
  std::mutex mutex_;
  Sink sink_;
};

}  // namespace zuvararu::http
