#pragma once
// The application server's identity as the load stores it in the session and the identity
// entry points report it: the DCOM server's class identifier and name, and the three
// identity values of the server's Net edition. GUIDs are in registry form (braces,
// upper-case hexadecimal), the public-key token lower-case hexadecimal.
// The texts are constants of the module's image: valid while the module is loaded.

#include <string_view>

namespace server_identity {

// Same value as the main window's connection component and the server's own registration.
inline constexpr char16_t kServerGUID[] = u"{4F2A9C1E-7B3D-4E8A-9C61-2D5B8E0F3A17}";
inline constexpr char16_t kServerName[] = u"ZUvAraru.ZUvAraruDmr";

inline constexpr char16_t kServerGUIDNet[] = u"{8C3E5A71-2D94-4B6F-A1E7-5F0B9C2D4E63}";
inline constexpr char16_t kServerNameNet[] = u"ZUvAraruBD.ZUvAraru";
inline constexpr char16_t kPublicKeyToken[] = u"3f9a7c21e5b84d60";

static_assert(std::u16string_view(kServerGUID).size() == 38);
static_assert(std::u16string_view(kServerGUIDNet).size() == 38);
static_assert(std::u16string_view(kPublicKeyToken).size() == 16);

}  // namespace server_identity
