#pragma once
// JsonWriter: the two messages sent most, a statement request and the packet that answers
// it, written straight into their text instead of through a document. The text is the one
// dump() gives for the same document (members in name order, the same escapes and numbers),
// so that either end reads it as before. Values outside the usual kinds (plain ASCII texts,
// integers, booleans, nulls) are written through their document, one by one.
// Internal to yprotocol. Thread rule: free functions on values; safe from any thread.

#include <string>
#include <vector>

#include "platform/protocol/AppServer.h"

namespace yanuva::protocol::detail {

std::string writePacket(const DataPacket& packet);
std::string writeStatementRequest(const std::string& provider, const UnicodeString& commandText,
                                  const std::vector<ParamValue>& params);

}  // namespace yanuva::protocol::detail
