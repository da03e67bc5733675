#pragma once
// Document: what a MessageBody holds. Internal to yprotocol.

#include "platform/protocol/detail/JsonCodec.h"

namespace yanuva::protocol::detail {

struct Document {
  Json json;
};

}  // namespace yanuva::protocol::detail
