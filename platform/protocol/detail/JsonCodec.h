#pragma once
// JsonCodec: the JSON form of every application server request and answer, shared
// by the HTTP client and the HTTP server so that both ends read what the other writes.
// Internal to yprotocol: its users see the texts of platform/protocol/Messages.h and the
// readers RequestBody and AnswerBody, never a JSON document.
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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/protocol/AppServer.h"

namespace yanuva::protocol::detail {

using Json = nlohmann::json;

// `asBytes`: an AnsiText value is sent as raw bytes (a blob field or parameter).
Json toJson(const Variant& value, bool asBytes = false);
Variant variantFromJson(const Json& json);

// The name a field type travels as; "Mensaje mal formado" for a type without one.
const char* fieldTypeName(TFieldType type);
// The field type a name stands for; none for a name no type has.
std::optional<TFieldType> fieldTypeOfName(std::string_view name);
Json toJson(TFieldType type);
TFieldType fieldTypeFromJson(const Json& json);

Json toJson(const FieldDef& field);
FieldDef fieldDefFromJson(const Json& json);

// Packets and statement requests are written straight to text (JsonWriter.h).
DataPacket dataPacketFromJson(const Json& json);

Json toJson(const ChangeRecord& change);
ChangeRecord changeRecordFromJson(const Json& json);

Json toJson(const SignOnRequest& request);
SignOnRequest signOnRequestFromJson(const Json& json);

Json toJson(const SessionInfo& info);
SessionInfo sessionInfoFromJson(const Json& json);

ParamValue paramValueFromJson(const Json& json);
std::vector<ParamValue> paramValuesFromJson(const Json& json);

Json toJson(const MethodCall& call);
MethodCall methodCallFromJson(const Json& json);

Json toJson(const MethodResult& result);
MethodResult methodResultFromJson(const Json& json);

Json errorJson(const UnicodeString& message, const std::string& reason = {});
// Raises EDatabaseError with the message and the reason when `json` is an error answer;
// "Mensaje mal formado" when its message is missing or either is not a string.
void raiseIfError(const Json& json);

// Text of a JSON document; invalid UTF-16 in strings is replaced, never refused.
std::string dump(const Json& json);
// Raises EDatabaseError "Mensaje mal formado" when `text` is not JSON.
Json parse(std::string_view text);

// A member of an object, or the error above.
const Json& member(const Json& object, const char* name);
std::string stringMember(const Json& object, const char* name);
// stringMember() of a member that may be absent: empty then.
std::string optionalStringMember(const Json& object, const char* name);

}  // namespace yanuva::protocol::detail
