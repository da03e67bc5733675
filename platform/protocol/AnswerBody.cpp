/*
 * Decodes a parsed answer on request by handing its JSON to the codec, which raises when the shape
 * is wrong. No result is kept, so asking twice decodes twice.
 */
#include "platform/protocol/AnswerBody.h"

#include "platform/protocol/ProtocolTexts.h"
#include "platform/protocol/detail/Document.h"

namespace yanuva::protocol {

void AnswerBody::raiseIfError() const { detail::raiseIfError(document().json); }

SessionInfo AnswerBody::session() const { return detail::sessionInfoFromJson(document().json); }

DataPacket AnswerBody::packet() const { return detail::dataPacketFromJson(document().json); }

MethodResult AnswerBody::methodResult() const {
  return detail::methodResultFromJson(document().json);
}

int AnswerBody::rowsAffected() const {
  const detail::Json& json = document().json;
  // A text that is JSON but not an object takes the same path as a missing count.
  auto it = json.is_object() ? json.find("rowsAffected") : json.end();
  if (it == json.end() || !it->is_number_integer())
    throw EDatabaseError(UnicodeString::fromUtf8(text::kMalformed), "rowsAffected missing");
  return it->get<int>();
}

}  // namespace yanuva::protocol
