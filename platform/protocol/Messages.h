#pragma once
// Messages: the text of every application server request and answer, as the HTTP client
// sends it and the HTTP server answers it, so that both ends write what the other reads.
// RequestBody and AnswerBody read them back.
//
// Values: null, booleans, integers (Integer), numbers with a fraction or exponent
// (Double) and strings (UnicodeString) travel as plain JSON; every other kind is an
// object with one tag: {"empty":0}, {"smallint":n}, {"ansi":"UTF-8 of the cp1252 text"},
// {"bytes":"base64"} (8-bit text that is not plain cp1252 text, and every blob value),
// {"date":days}, {"double":"nan"|"inf"|"-inf"}, {"array":[...],"low":n}.
// Packets send their fields once and then each row as an array of values.
// A request that writes (applyChange, execute) carries its id as "requestId" beside the
// rest, absent when empty.
// Errors: {"error":{"message":"...","reason":"..."}}, the reason (EDatabaseError::reason)
// absent when empty; a reason the client does not know is passed on as it is.
// Invalid UTF-16 in texts is replaced, never refused.
// Thread rule: free functions on values; safe from any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/protocol/AppServer.h"
#include "platform/protocol/ProtocolExport.h"

namespace yanuva::protocol {

// One value on its own, as it travels inside a message. `asBytes`: an AnsiText value is
// sent as raw bytes (a blob field or parameter).
YPROTOCOL_EXPORT std::string encodeValue(const Variant& value, bool asBytes = false);
// Raises EDatabaseError "Mensaje mal formado" when `text` is not one value.
YPROTOCOL_EXPORT Variant decodeValue(std::string_view text);

// Requests.
YPROTOCOL_EXPORT std::string encodeSignOn(const SignOnRequest& request);
// getRecords and execute: the provider, the statement text and its parameters.
YPROTOCOL_EXPORT std::string encodeStatementRequest(const std::string& provider,
                                                    const UnicodeString& commandText,
                                                    const std::vector<ParamValue>& params);
// execute: a statement request with the call's id.
YPROTOCOL_EXPORT std::string encodeExecuteRequest(const std::string& provider,
                                                  const UnicodeString& commandText,
                                                  const std::vector<ParamValue>& params,
                                                  const std::string& requestId);
// applyChange: the provider, the change and the change's requestId.
YPROTOCOL_EXPORT std::string encodeChangeRequest(const std::string& provider,
                                                 const ChangeRecord& change);
// The change alone as it travels inside its request, without its id: two changes with the
// same text are the same change.
YPROTOCOL_EXPORT std::string encodeChange(const ChangeRecord& change);
YPROTOCOL_EXPORT std::string encodeMethodCall(const MethodCall& call);

// Answers.
YPROTOCOL_EXPORT std::string encodeSession(const SessionInfo& info);
YPROTOCOL_EXPORT std::string encodePacket(const DataPacket& packet);
YPROTOCOL_EXPORT std::string encodeMethodResult(const MethodResult& result);
YPROTOCOL_EXPORT std::string encodeRowsAffected(int rows);
YPROTOCOL_EXPORT std::string encodeError(const UnicodeString& message,
                                         const std::string& reason = {});

// The body of a request or an answer that carries nothing (signOff, applyChange): "{}".
YPROTOCOL_EXPORT std::string encodeEmpty();

// What a getRecords or execute request carries.
struct StatementRequest {
  std::string provider;
  UnicodeString commandText;
  std::vector<ParamValue> params;
  std::string requestId;  // execute's; empty when the request has none
};

// The statement request and the packet read at less cost when their text has the form the
// encoders above give it; nothing otherwise, malformed text included. Read a text these
// give nothing for through RequestBody or AnswerBody, which accept or refuse it as always;
// what these give is what those would.
YPROTOCOL_EXPORT std::optional<StatementRequest> readStatementRequest(std::string_view text);
YPROTOCOL_EXPORT std::optional<DataPacket> readPacket(std::string_view text);

}  // namespace yanuva::protocol
