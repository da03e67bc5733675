#include "platform/protocol/RequestBody.h"

#include "platform/protocol/detail/Document.h"

namespace yanuva::protocol {

SignOnRequest RequestBody::signOn() const { return detail::signOnRequestFromJson(document().json); }

MethodCall RequestBody::methodCall() const { return detail::methodCallFromJson(document().json); }

std::string RequestBody::provider() const {
  return detail::stringMember(document().json, "provider");
}

ChangeRecord RequestBody::change() const {
  ChangeRecord change = detail::changeRecordFromJson(detail::member(document().json, "change"));
  change.requestId = requestId();
  return change;
}

std::string RequestBody::requestId() const {
  return detail::optionalStringMember(document().json, "requestId");
}

UnicodeString RequestBody::commandText() const {
  return UnicodeString::fromUtf8(detail::stringMember(document().json, "commandText"));
}

std::vector<ParamValue> RequestBody::params() const {
  return detail::paramValuesFromJson(detail::member(document().json, "params"));
}

}  // namespace yanuva::protocol
