#pragma once
// RequestBody: a request as the HTTP server reads it (platform/protocol/Messages.h gives
// its text). The text is parsed once; each part is decoded when asked for, so that a
// server reads the parts it needs in the order it needs them.
//
// Errors: the constructor raises EDatabaseError "Mensaje mal formado" when the text is not
// JSON (MessageBody); each part raises the same when it is missing or does not have its shape (the
// reason in the exception's detail). A refused part yields nothing half-read.
// Thread rule: one thread at a time; a value type that owns its parsed document.

#include <string>
#include <string_view>
#include <vector>

#include "platform/protocol/AppServer.h"
#include "platform/protocol/MessageBody.h"
#include "platform/protocol/ProtocolExport.h"

namespace yanuva::protocol {

class YPROTOCOL_EXPORT RequestBody : public MessageBody {
 public:
  using MessageBody::MessageBody;

  SignOnRequest signOn()
      const;  // the client's address is left empty; the device token too when absent
  MethodCall methodCall() const;
  std::string provider() const;
  ChangeRecord change() const;    // with the request's id
  std::string requestId() const;  // empty when the request has none
  UnicodeString commandText() const;
  std::vector<ParamValue> params() const;
};

}  // namespace yanuva::protocol
