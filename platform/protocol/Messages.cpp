#include "platform/protocol/Messages.h"

#include "platform/protocol/detail/JsonCodec.h"
#include "platform/protocol/detail/JsonReader.h"
#include "platform/protocol/detail/JsonWriter.h"

namespace yanuva::protocol {

using detail::Json;

std::string encodeValue(const Variant& value, bool asBytes) {
  return detail::dump(detail::toJson(value, asBytes));
}

// Text that is not JSON is refused by parse, before any value is decoded.
Variant decodeValue(std::string_view text) { return detail::variantFromJson(detail::parse(text)); }

std::string encodeSignOn(const SignOnRequest& request) {
  return detail::dump(detail::toJson(request));
}

std::string encodeStatementRequest(const std::string& provider, const UnicodeString& commandText,
                                   const std::vector<ParamValue>& params) {
  return detail::writeStatementRequest(provider, commandText, params);
}

std::string encodeExecuteRequest(const std::string& provider, const UnicodeString& commandText,
                                 const std::vector<ParamValue>& params,
                                 const std::string& requestId) {
  std::string text = detail::writeStatementRequest(provider, commandText, params);
  if (requestId.empty()) return text;
  text.pop_back();
  return text + ",\"requestId\":" + detail::dump(Json(requestId)) + '}';
}

std::string encodeChangeRequest(const std::string& provider, const ChangeRecord& change) {
  Json request{{"provider", provider}, {"change", detail::toJson(change)}};
  if (!change.requestId.empty()) request["requestId"] = change.requestId;
  return detail::dump(request);
}

std::string encodeChange(const ChangeRecord& change) {
  return detail::dump(detail::toJson(change));
}

std::string encodeMethodCall(const MethodCall& call) { return detail::dump(detail::toJson(call)); }

std::string encodeSession(const SessionInfo& info) { return detail::dump(detail::toJson(info)); }

std::string encodePacket(const DataPacket& packet) { return detail::writePacket(packet); }

std::string encodeMethodResult(const MethodResult& result) {
  return detail::dump(detail::toJson(result));
}

std::string encodeRowsAffected(int rows) { return detail::dump(Json{{"rowsAffected", rows}}); }

// An empty reason is left out of the text, and raiseIfError reads its absence back as an empty
// reason.
std::string encodeError(const UnicodeString& message, const std::string& reason) {
  return detail::dump(detail::errorJson(message, reason));
}

std::string encodeEmpty() { return detail::dump(Json::object()); }

std::optional<StatementRequest> readStatementRequest(std::string_view text) {
  return detail::readStatementRequest(text);
}

std::optional<DataPacket> readPacket(std::string_view text) { return detail::readPacket(text); }

}  // namespace yanuva::protocol
