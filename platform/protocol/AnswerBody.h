#pragma once
// AnswerBody: a server's answer as the HTTP client reads it (platform/protocol/Messages.h
// gives its text). The text is parsed once; the error or the result is decoded when asked
// for.
//
// Errors: the constructor raises EDatabaseError "Mensaje mal formado" when the text is not
// JSON (MessageBody); raiseIfError raises the server's refusal; each result raises "Mensaje mal
// formado" when it is missing or does not have its shape (the reason in the exception's detail).
// Thread rule: one thread at a time; a value type that owns its parsed document.

#include <string_view>

#include "platform/protocol/AppServer.h"
#include "platform/protocol/MessageBody.h"
#include "platform/protocol/ProtocolExport.h"

namespace yanuva::protocol {

class YPROTOCOL_EXPORT AnswerBody : public MessageBody {
 public:
  using MessageBody::MessageBody;

  // Raises EDatabaseError with the message and the reason when this is an error answer;
  // "Mensaje mal formado" when its message is missing or either is not a string. Any other
  // answer is not an error.
  void raiseIfError() const;

  SessionInfo session() const;
  DataPacket packet() const;
  MethodResult methodResult() const;
  // The detail of a missing or non-integer count is "rowsAffected missing".
  int rowsAffected() const;
};

}  // namespace yanuva::protocol
