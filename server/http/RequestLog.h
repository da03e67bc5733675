#pragma once
// RequestLog: one line per HTTP request on standard error (or a test's sink):
//   api call=<call> target=<provider or method> us=<duration> outcome=<ok|refused|error>
// followed, for refusals and errors, by reason="<text>". Never parameter values,
// passwords or tokens: callers pass only the names above and the error's text.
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

  void record(const std::string& call, const std::string& target, int64_t micros,
              const std::string& outcome, const std::string& reason);
  void note(const std::string& text);  // start, stop and transport faults

 private:
  std::mutex mutex_;
  Sink sink_;
};

}  // namespace zuvararu::http
