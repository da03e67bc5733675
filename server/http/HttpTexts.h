#pragma once
// The HTTP layer's own user-facing texts, in one place: refusals of requests that never
// reached the application server, the texts that replace a storage failure's own, and the
// log's own words.
// Thread rule: constants.

namespace zuvararu::http {

namespace http_text {
inline constexpr const char* kMethodNotAllowed = "Método no permitido";
inline constexpr const char* kTooLarge = "La solicitud excede el tamaño permitido";
inline constexpr const char* kMalformed = "Solicitud mal formada";
inline constexpr const char* kNoSession = "Falta la sesión en la solicitud";
inline constexpr const char* kUnknownCall = "Llamada desconocida";
inline constexpr const char* kDatabaseBusy = "La base de datos está ocupada; intente de nuevo.";
inline constexpr const char* kBadListenAddress = "Dirección de escucha no válida: ";
inline constexpr const char* kTlsPair = "Se necesitan el certificado y la clave TLS";
inline constexpr const char* kTlsHalfPair = "falta uno de los dos";
inline constexpr const char* kCannotStart = "No se pudo iniciar el servidor HTTP en ";
inline constexpr const char* kAddressInUse = "dirección en uso o no disponible";
inline constexpr const char* kAddressInUseOrBadPem =
    "dirección en uso, o el certificado o la clave no son PEM válidos";
inline constexpr const char* kCannotRead = "No se pudo leer el archivo ";
inline constexpr const char* kTlsFlags = "Se necesitan --tls-cert y --tls-key juntos";
// `serve`'s database and log, and what it tells the service manager.
inline constexpr const char* kNoDatabase =
    "Falta la base de datos: indique --database, la variable YANUVA_DATABASE_URL o la "
    "credencial database-url";
inline constexpr const char* kEmptyDatabaseCredential = "La credencial database-url está vacía: ";
inline constexpr const char* kCannotOpenLog = "No se pudo abrir el archivo de registro ";
inline constexpr const char* kStatusOpening = "Abriendo la base de datos";
inline constexpr const char* kStatusServing = "Atendiendo en ";  // "<text>HOST:PORT (http)"
inline constexpr const char* kStatusStopping = "Terminando las solicitudes en curso";
inline constexpr const char* kAnswersPending =
    "El servidor tiene demasiadas respuestas pendientes de entrega; intente de nuevo en unos "
    "segundos.";
// `serve` on an address other machines reach: "<text><address>" and what to do.
inline constexpr const char* kPlainHttpRefused =
    "No se sirve HTTP sin cifrar en una dirección que otros equipos alcanzan: ";
inline constexpr const char* kPlainHttpRemedy =
    " (indique --tls-cert y --tls-key, o --allow-plain-http detrás de un proxy que cifre)";
inline constexpr const char* kDemoPasswordRefused =
    "El usuario DEMO aún tiene la contraseña de demostración; no se sirve en ";
inline constexpr const char* kDemoPasswordRemedy =
    " (escuche en 127.0.0.1 o cargue la base sin --demo)";
// A fault of ours: "<kInternal><reference>)", the reference the log line carries too, so
// that the clerk can quote it to the administrator.
inline constexpr const char* kFaultReference = " (referencia ";
inline constexpr const char* kDiskFull =
    "El disco del servidor está lleno; avise al administrador.";
}  // namespace http_text

// The log's own words (RequestLog), for the operator.
namespace log_text {
// A request's resultado=.
inline constexpr const char* kOk = "ok";
inline constexpr const char* kRefused = "rechazo";
inline constexpr const char* kError = "error";
inline constexpr const char* kNoBearerToken = "sin token Bearer";
inline constexpr const char* kBodyOverLimit = "cuerpo mayor que el límite";
// `serve`'s notes; the listening line is "<kListening>HOST:PORT (http|https)".
inline constexpr const char* kListening = "serve: escuchando en ";
inline constexpr const char* kLogReopened = "serve: SIGHUP, registro reabierto";
inline constexpr const char* kSighup = "serve: SIGHUP, ";
// "serve: SIGTERM<kDraining>10 s como máximo)".
inline constexpr const char* kDraining = ", se terminan las solicitudes en curso (";
inline constexpr const char* kDrainLimit = " s como máximo)";
inline constexpr const char* kStopped = "serve: detenido";
// The transport's notes: "<kClosed>ADDRESS<kNoWholeRequest|kAnswerUnread>N s".
inline constexpr const char* kClosed = "http: se cerró una conexión de ";
inline constexpr const char* kNoWholeRequest = " que no envió una solicitud completa en ";
inline constexpr const char* kAnswerUnread = " que no leyó su respuesta en ";
// "<kCrowded>N<kCrowdedRoom>M<kCrowdedNoRoom>".
inline constexpr const char* kCrowded = "http: cerca del límite de conexiones, se cerraron ";
inline constexpr const char* kCrowdedRoom =
    " conexiones inactivas para hacer sitio; sin sitio para ";
inline constexpr const char* kCrowdedNoRoom = " nuevas";
}  // namespace log_text

}  // namespace zuvararu::http
