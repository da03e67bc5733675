#pragma once
// The user-facing texts of the protocol library, each written once.

namespace yanuva::protocol::text {

// A request or an answer that does not have the protocol's shape.
inline constexpr const char* kMalformed = "Mensaje mal formado";

}  // namespace yanuva::protocol::text
