#pragma once
// ApiDispatcher: turns one HTTP API request (the call named by the path, the session
// header and the JSON body) into a call on an in-process AppServer and its answer.
//
// Answers: 200 with the result; a refusal or fault as {"error":{"message":...,"reason":...}}
// (the reason only when the refusal has one) with the status of ErrorAnswer, or 400/401/404
// for a malformed body, a missing session or an unknown call. An internal fault's own text
// goes only to Outcome::reason, for the log.
// Order: the call's name, then the session (AppServer::checkSession), then the body. A request
// without a valid session is answered 401 before a byte of its body is parsed, so a
// malformed or huge body costs an unsigned caller nothing; a sign-on needs no session.
// Thread rule: safe from several threads at once when the AppServer is.

#include <string>
#include <string_view>

#include "platform/protocol/AppServer.h"

#include "server/http/HttpApiExport.h"

namespace zuvararu::http {

class ZUVARARU_HTTP_API_EXPORT ApiDispatcher {
 public:
  struct Outcome {
    int status = 200;
    std::string body;    // JSON
    std::string target;  // provider or method name, for the log
    std::string result;  // log_text::kOk, kRefused or kError (a status of 500 or more)
    std::string reason;  // for the log only
  };

  explicit ApiDispatcher(AppServer& app) : app_(app) {}  // borrows `app`

  // `authorization`: the Authorization header's value, or empty.
  // `clientAddress`: the peer's numeric address, which a sign-on's throttle counts by.
  // `requestId`: the request's id in the log (RequestLog::freshId), a fault's reference.
  Outcome handle(std::string_view call, std::string_view authorization, std::string_view body,
                 std::string_view clientAddress, const std::string& requestId);

  // An answer refusing the request before it reached the dispatcher (size, method, load),
  // with its reason for the client when it has one.
  static Outcome refusal(int status, const char* message, const std::string& reason = {});
  // A fault of ours (500): the generic text with `reference`, the request's id in the log,
  // so that the clerk can quote it; `logged`, the fault's own detail, for the log only.
  static Outcome fault(const std::string& logged, const std::string& reference);

 private:
  AppServer& app_;
};

}  // namespace zuvararu::http
