#pragma once
// The identity the application server reports at sign-on; clients compare both values
// before they use a connection.

namespace zuvararu {

inline constexpr const char* kServerName = "ZUvAraru.ZUvAraruDmr";
inline constexpr const char* kServerGuid = "{4F2A9C1E-7B3D-4E8A-9C61-2D5B8E0F3A17}";

}  // namespace zuvararu
