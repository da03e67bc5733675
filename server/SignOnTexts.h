#pragma once
// The user-facing texts of sign-on's refusals beyond a wrong user or password
// (server_text::kBadLogin in ServerErrors.h), in one place.

namespace zuvararu {

namespace server_text {
inline constexpr const char* kSignOnThrottled =
    "Demasiados intentos fallidos; espere unos segundos e intente de nuevo.";
inline constexpr const char* kUserLocked =
    "El usuario está bloqueado temporalmente; pida al administrador que lo desbloquee.";
inline constexpr const char* kServerBusy = "El servidor está ocupado; intente de nuevo.";
}  // namespace server_text

}  // namespace zuvararu
