#pragma once
// The product's version, the one place it is written: the application server and the host
// print it for --version.
// Thread rule: a constant.

namespace zuvararu::http {

inline constexpr const char* kProductVersion = "1.0.0";

}  // namespace zuvararu::http
