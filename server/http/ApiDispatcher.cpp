#include "server/http/ApiDispatcher.h"

#include "platform/remote/ProtocolJson.h"
#include "server/http/ErrorAnswer.h"
#include "server/http/HttpTexts.h"

using protocol::Json;

namespace {

// A request that cannot be read; distinct from the AppServer's own refusals.
struct BadRequest {
  int status;
  std::string message;
  std::string reason;
};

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
    throw BadRequest{401, http_text::kNoSession, "no bearer token"};
  return std::string(authorization.substr(prefix.size()));
}

Json parsed(std::string_view body) {
  return decoded([&] { return protocol::parse(body); });
}

// Only a sign-on is read before its session is known; every other call reads the token
// first, has the session checked, and only then parses and decodes the body.
Json dispatch(AppServer& app, std::string_view call, std::string_view authorization,
              std::string_view body, std::string_view clientAddress, std::string& target) {
  if (call == "signOn") {
    const Json request = parsed(body);
    SignOnRequest signOn = decoded([&] { return protocol::signOnRequestFromJson(request); });
    signOn.clientAddress = clientAddress;
    return protocol::toJson(app.signOn(signOn));
  }
  if (call != "signOff" && call != "getRecords" && call != "applyChange" && call != "execute" &&
      call != "callMethod")
    throw BadRequest{404, http_text::kUnknownCall, "unknown call"};
  const std::string token = bearerToken(authorization);
  if (call == "signOff") {
    // Its body carries nothing: the token is the whole request.
    app.signOff(token);
    return Json::object();
  }
  app.checkSession(token);
  const Json request = parsed(body);
  if (call == "callMethod") {
    MethodCall method = decoded([&] { return protocol::methodCallFromJson(request); });
    target = method.name;
    return protocol::toJson(app.callMethod(token, method));
  }
  target = decoded([&] { return protocol::stringMember(request, "provider"); });
  if (call == "applyChange") {
    ChangeRecord change = decoded(
        [&] { return protocol::changeRecordFromJson(protocol::member(request, "change")); });
    app.applyChange(token, target, change);
    return Json::object();
  }
  UnicodeString commandText = decoded(
      [&] { return UnicodeString::fromUtf8(protocol::stringMember(request, "commandText")); });
  std::vector<ParamValue> params =
      decoded([&] { return protocol::paramValuesFromJson(protocol::member(request, "params")); });
  if (call == "getRecords")
    return protocol::toJson(app.getRecords(token, target, commandText, params));
  return Json{{"rowsAffected", app.execute(token, target, commandText, params)}};
}

}  // namespace

ApiDispatcher::Outcome ApiDispatcher::handle(std::string_view call, std::string_view authorization,
                                             std::string_view body,
                                             std::string_view clientAddress) {
  Outcome outcome;
  try {
    outcome.body =
        protocol::dump(dispatch(app_, call, authorization, body, clientAddress, outcome.target));
    outcome.result = "ok";
  } catch (const BadRequest& e) {
    outcome.status = e.status;
    outcome.body = protocol::dump(protocol::errorJson(UnicodeString::fromUtf8(e.message)));
    outcome.result = "refused";
    outcome.reason = e.message + (e.reason.empty() ? "" : ": " + e.reason);
  } catch (const std::exception& e) {
    const ErrorAnswer error = ErrorAnswer::of(e);
    outcome.status = error.status;
    outcome.body = protocol::dump(protocol::errorJson(error.message, error.reason));
    outcome.result = error.status < 500 ? "refused" : "error";
    outcome.reason = error.logged;
  }
  return outcome;
}

ApiDispatcher::Outcome ApiDispatcher::refusal(int status, const char* message) {
  Outcome outcome;
  outcome.status = status;
  outcome.body = protocol::dump(protocol::errorJson(UnicodeString::fromUtf8(message)));
  outcome.result = "refused";
  outcome.reason = message;
  return outcome;
}
