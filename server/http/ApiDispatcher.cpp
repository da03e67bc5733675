#include "server/http/ApiDispatcher.h"

#include <optional>

#include "platform/protocol/Messages.h"
#include "platform/protocol/RequestBody.h"
#include "server/ServerTexts.h"
#include "server/http/ErrorAnswer.h"
#include "server/http/HttpTexts.h"

namespace zuvararu::http {

namespace protocol = yanuva::protocol;

namespace {

// A request that cannot be read; distinct from the AppServer's own refusals.
struct BadRequest {
  // handle() sends `message` to the client, while `reason` goes only into Outcome::reason, as
  // "message: reason".
  int status;
  std::string message;
  std::string reason;
};

// Wrap only the reading of the body in this: an EDatabaseError from an AppServer call must reach
// ErrorAnswer instead of becoming a 400.
template <typename Decode>
auto decoded(Decode decode) {
  try {
    return decode();
  } catch (const EDatabaseError& e) {
    throw BadRequest{400, http_text::kMalformed, e.detail()};
  }
}

std::string bearerToken(std::string_view authorization) {
  constexpr std::string_view prefix = "Bearer ";
  if (authorization.substr(0, prefix.size()) != prefix || authorization.size() == prefix.size())
    throw BadRequest{401, http_text::kNoSession, log_text::kNoBearerToken};
  return std::string(authorization.substr(prefix.size()));
}

protocol::RequestBody parsed(std::string_view body) {
  return decoded([&] { return protocol::RequestBody(body); });
}

// Only a sign-on is read before its session is known; every other call reads the token
// first, has the session checked, and only then parses and decodes the body.
std::string dispatch(AppServer& app, std::string_view call, std::string_view authorization,
                     std::string_view body, std::string_view clientAddress, std::string& target) {
  if (call == "signOn") {
    const protocol::RequestBody request = parsed(body);
    SignOnRequest signOn = decoded([&] { return request.signOn(); });
    signOn.clientAddress = clientAddress;
    return protocol::encodeSession(app.signOn(signOn));
  }
  if (call != "signOff" && call != "getRecords" && call != "applyChange" && call != "execute" &&
      call != "callMethod")
    throw BadRequest{404, http_text::kUnknownCall, {}};
  const std::string token = bearerToken(authorization);
  if (call == "signOff") {
    // Its body carries nothing: the token is the whole request.
    app.signOff(token);
    return protocol::encodeEmpty();
  }
  app.checkSession(token);
  // A statement request in the form the client writes is read without a document.
  std::optional<protocol::StatementRequest> statement;
  if (call == "getRecords" || call == "execute") statement = protocol::readStatementRequest(body);
  if (!statement) {
    const protocol::RequestBody request = parsed(body);
    if (call == "callMethod") {
      MethodCall method = decoded([&] { return request.methodCall(); });
      target = method.name;
      return protocol::encodeMethodResult(app.callMethod(token, method));
    }
    target = decoded([&] { return request.provider(); });
    if (call == "applyChange") {
      ChangeRecord change = decoded([&] { return request.change(); });
      app.applyChange(token, target, change);
      return protocol::encodeEmpty();
    }
    statement = protocol::StatementRequest{target, decoded([&] { return request.commandText(); }),
                                           decoded([&] { return request.params(); }),
                                           decoded([&] { return request.requestId(); })};
  }
  target = statement->provider;
  if (call == "getRecords")
    return protocol::encodePacket(
        app.getRecords(token, target, statement->commandText, statement->params));
  return protocol::encodeRowsAffected(
      app.execute(token, target, statement->commandText, statement->params, statement->requestId));
}

}  // namespace

ApiDispatcher::Outcome ApiDispatcher::handle(std::string_view call, std::string_view authorization,
                                             std::string_view body, std::string_view clientAddress,
                                             const std::string& requestId) {
  Outcome outcome;
  try {
    outcome.body = dispatch(app_, call, authorization, body, clientAddress, outcome.target);
    outcome.result = log_text::kOk;
  } catch (const BadRequest& e) {
    outcome.status = e.status;
    outcome.body = protocol::encodeError(UnicodeString::fromUtf8(e.message));
    outcome.result = log_text::kRefused;
    outcome.reason = e.message + (e.reason.empty() ? "" : ": " + e.reason);
  } catch (const std::exception& e) {
    const ErrorAnswer error = ErrorAnswer::of(e);
    if (error.status == 500) {
      Outcome faulted = fault(error.logged, requestId);
      faulted.target = outcome.target;
      return faulted;
    }
    outcome.status = error.status;
    outcome.body = protocol::encodeError(error.message, error.reason);
    outcome.result = error.status < 500 ? log_text::kRefused : log_text::kError;
    outcome.reason = error.logged;
  }
  return outcome;
}

ApiDispatcher::Outcome ApiDispatcher::refusal(int status, const char* message,
                                              const std::string& reason) {
  Outcome outcome;
  outcome.status = status;
  outcome.body = protocol::encodeError(UnicodeString::fromUtf8(message), reason);
  outcome.result = log_text::kRefused;
  outcome.reason = message;
  return outcome;
}

ApiDispatcher::Outcome ApiDispatcher::fault(const std::string& logged,
                                            const std::string& reference) {
  Outcome outcome;
  outcome.status = 500;
  outcome.body = protocol::encodeError(UnicodeString::fromUtf8(
      std::string(server_text::kInternal) + http_text::kFaultReference + reference + ")"));
  outcome.result = log_text::kError;
  outcome.reason = logged;
  return outcome;
}

}  // namespace zuvararu::http
