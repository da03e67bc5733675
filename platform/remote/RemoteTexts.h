#pragma once
// The client library's user-facing texts, each written once. A text that ends in a colon
// and space, or a space, is followed by what it names.
// Thread rule: constants.

namespace yanuva::transport::remote_text {

inline constexpr const char* kConnectionLost =
    "Se perdió la conexión con el servidor de aplicaciones";
// A server that could not be reached before it ever answered: followed by "<host:port>: "
// and the cause, one of the three below or the system's reason.
inline constexpr const char* kUnreachable = "No se puede conectar con el servidor de aplicaciones ";
inline constexpr const char* kNothingListens = "nada escucha en ese puerto (conexión rechazada)";
inline constexpr const char* kNoSuchHost = "no se encuentra el equipo ";
inline constexpr const char* kTlsFailed =
    "falló la conexión segura (TLS); ¿usa el servidor https en ese puerto?";
inline constexpr const char* kCertificate =
    "No se pudo verificar el certificado del servidor de aplicaciones";
// Followed by " (HTTP <status>)" when the answer was not readable at all.
inline constexpr const char* kBadAnswer = "Respuesta no válida del servidor de aplicaciones";
inline constexpr const char* kBadServerAddress =
    "Dirección del servidor de aplicaciones no válida: ";
inline constexpr const char* kUnknownProtocol = "Protocolo de conexión desconocido: ";
// Followed by "<protocol> (<path>): <reason>".
inline constexpr const char* kTransportNotLoaded =
    "No se puede cargar el transporte del protocolo ";
inline constexpr const char* kTransportWithoutEntry = "no define ";
inline constexpr const char* kTransportWithoutProtocol = "no registró el protocolo";
inline constexpr const char* kNoConnection =
    "Falta la conexión con el servidor de aplicaciones del conjunto de datos ";

// A malformed setting of the environment: kSetting, "<name>=\"<value>", kSettingMustBe and
// what it must be.
inline constexpr const char* kSetting = "El ajuste ";
inline constexpr const char* kSettingMustBe = "\" no es válido: debe ser ";
inline constexpr const char* kMilliseconds = "un número entero de milisegundos de 1 a ";
inline constexpr const char* kReadableFile = "un archivo legible de certificados PEM";

}  // namespace yanuva::transport::remote_text
