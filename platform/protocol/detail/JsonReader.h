#pragma once
// JsonReader: the two messages read most, a statement request and the packet that answers
// it, read without building a document, when their text has the form JsonWriter gives it:
// its members in that order, values that are nulls, booleans, numbers, strings, {"ansi":…}
// or {"smallint":…}. Anything else, malformed text included, yields nothing, and the
// caller reads the text through its document (RequestBody, AnswerBody), which accepts or
// refuses it as before. What is read is what the document would give.
// Internal to yprotocol. Thread rule: free functions on values; safe from any thread.

#include <optional>
#include <string_view>

#include "platform/protocol/Messages.h"

namespace yanuva::protocol::detail {

std::optional<StatementRequest> readStatementRequest(std::string_view text);
std::optional<DataPacket> readPacket(std::string_view text);

}  // namespace yanuva::protocol::detail
