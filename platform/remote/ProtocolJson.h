#pragma once
// ProtocolJson: the JSON form of every application server request and answer, shared
// by the HTTP client and the HTTP server so that both ends read what the other writes.
//
// Values: null, booleans, integers (Integer), numbers with a fraction or exponent
// (Double) and strings (UnicodeString) travel as plain JSON; every other kind is an
// object with one tag: {"empty":0}, {"smallint":n}, {"ansi":"UTF-8 of the cp1252 text"},
// {"bytes":"base64"} (8-bit text that is not plain cp1252 text, and every blob value),
// {"date":days}, {"double":"nan"|"inf"|"-inf"}, {"array":[...],"low":n}.
// Packets send their fields once and then each row as an array of values.
// Errors: {"error":{"message":"...","reason":"..."}}, the reason (EDatabaseError::reason)
// absent when empty; a reason the client does not know is passed on as it is.
//
// Decoding raises EDatabaseError "Mensaje mal formado" (with the reason as detail)
// on any input that does not have the expected shape; it never yields half-read values.
// Thread rule: free functions on values; safe from any thread.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/remote/AppServer.h"
#include "platform/remote/RemoteExport.h"

namespace protocol {

using Json = nlohmann::json;

// `asBytes`: an AnsiText value is sent as raw bytes (a blob field or parameter).
YREMOTE_EXPORT Json toJson(const Variant& value, bool asBytes = false);
YREMOTE_EXPORT Variant variantFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(TFieldType type);
TFieldType fieldTypeFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(const FieldDef& field);
FieldDef fieldDefFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(const DataPacket& packet);
YREMOTE_EXPORT DataPacket dataPacketFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(const ChangeRecord& change);
YREMOTE_EXPORT ChangeRecord changeRecordFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(const SignOnRequest& request);
YREMOTE_EXPORT SignOnRequest signOnRequestFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(const SessionInfo& info);
YREMOTE_EXPORT SessionInfo sessionInfoFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(const ParamValue& param);
ParamValue paramValueFromJson(const Json& json);
YREMOTE_EXPORT Json toJson(const std::vector<ParamValue>& params);
YREMOTE_EXPORT std::vector<ParamValue> paramValuesFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(const MethodCall& call);
YREMOTE_EXPORT MethodCall methodCallFromJson(const Json& json);

YREMOTE_EXPORT Json toJson(const MethodResult& result);
YREMOTE_EXPORT MethodResult methodResultFromJson(const Json& json);

YREMOTE_EXPORT Json errorJson(const UnicodeString& message, const std::string& reason = {});
// Raises EDatabaseError with the message and the reason when `json` is an error answer;
// "Mensaje mal formado" when its message is missing or either is not a string.
YREMOTE_EXPORT void raiseIfError(const Json& json);

// Text of a JSON document; invalid UTF-16 in strings is replaced, never refused.
YREMOTE_EXPORT std::string dump(const Json& json);
// Raises EDatabaseError "Mensaje mal formado" when `text` is not JSON.
YREMOTE_EXPORT Json parse(std::string_view text);

// A member of an object, or the error above.
YREMOTE_EXPORT const Json& member(const Json& object, const char* name);
YREMOTE_EXPORT std::string stringMember(const Json& object, const char* name);

}  // namespace protocol
