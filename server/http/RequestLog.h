#pragma once
// RequestLog: the server's log, one line per event on standard error (or a test's sink), in
// Spanish. Every line starts with its severity: under systemd, when standard error is the
// journal stream that JOURNAL_STREAM names, journald's prefix ("<3>", "<4>", "<6>"), which
// the journal turns into the entry's priority; otherwise the word itself ("error ",
// "aviso ", "info "). A request's line:
//   info api llamada=<call> destino=<provider or method> cliente=<address> id=<8 hex digits>
//       us=<duration> estado=<HTTP status> resultado=<ok|rechazo|error>
// followed, for refusals and errors, by motivo="<text>" (the user's message and the fault's
// own detail, such as the database driver's text); estado=- when the connection was
// dropped unanswered. info for an answer, aviso for a refusal (4xx or dropped), error for
// 5xx. The id is the one a fault's answer quotes as its reference. Never parameter values,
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
  // journald's priorities.
  enum class Severity { Error = 3, Warning = 4, Info = 6 };

  struct Request {
    std::string call;
    std::string target;  // empty: none
    std::string client;  // the peer's numeric address
    std::string id;      // freshId()
    int64_t micros = 0;
    int status = 0;      // 0: the connection was dropped without an answer
    std::string result;  // "ok", "rechazo" or "error"
    std::string reason;
  };

  RequestLog();  // standard error
  explicit RequestLog(Sink sink);

  // Eight hexadecimal digits, fresh for each request, that tell it from the others of a log.
  static std::string freshId();

  void record(const Request& request);
  void note(Severity severity, const std::string& text);  // start, stop and transport events

 private:
  void write(Severity severity, const std::string& text);

  std::mutex mutex_;
  Sink sink_;
};

}  // namespace zuvararu::http
