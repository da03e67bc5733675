#pragma once
// The HTTP layer's own user-facing texts, in one place: refusals of requests that never
// reached the application server, and the texts that replace a storage failure's own.
// Thread rule: constants.

namespace zuvararu::http {

namespace http_text {
inline constexpr const char* kMethodNotAllowed = "Método no permitido";
inline constexpr const char* kTooLarge = "La solicitud excede el tamaño permitido";
inline constexpr const char* kMalformed = "Solicitud mal formada";
inline constexpr const char* kNoSession = "Falta la sesión en la solicitud";
inline constexpr const char* kUnknownCall = "Llamada desconocida";
inline constexpr const char* kInternal = "Error interno del servidor de aplicaciones";
inline constexpr const char* kDatabaseBusy = "La base de datos está ocupada; intente de nuevo.";
inline constexpr const char* kDiskFull =
    "El disco del servidor está lleno; avise al administrador.";
}  // namespace http_text

}  // namespace zuvararu::http
