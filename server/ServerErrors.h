#pragma once
// The server's user-facing texts, in one place, and the mapping of storage failures.

#include <string>

#include "platform/rtl/Exceptions.h"
#include "server/ServerExport.h"
#include "server/storage/StorageError.h"

namespace server_text {
inline constexpr const char* kBadLogin = "Usuario o contraseña no válidos";
inline constexpr const char* kExpired = "La sesión expiró; vuelva a ingresar";
inline constexpr const char* kCounterTaken =
    "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";
inline constexpr const char* kStale =
    "El registro fue modificado por otro usuario. Vuelva a consultar los datos.";
inline constexpr const char* kInternal = "Error interno del servidor de aplicaciones";
inline constexpr const char* kDatabaseLost = "Se perdió la conexión con la base de datos";
inline constexpr const char* kNotSessionUser = "Las credenciales no corresponden a la sesión";
inline constexpr const char* kNoteEmpty = "Escriba el texto de la nota.";
inline constexpr const char* kNoteTooLong = "La nota no puede tener más de 2000 caracteres.";
inline constexpr const char* kNoteCharacters =
    "La nota contiene caracteres que no se pueden guardar.";
inline constexpr const char* kNotesAddOnly = "Las notas no se pueden modificar ni borrar.";
}  // namespace server_text

EDatabaseError UserError(const std::string& utf8, std::string detail = {});
// server_text::kCounterTaken with reason refusal_reason::kNumberTaken: a client allocates
// the plan number again.
EDatabaseError NumberTaken(std::string detail);
// server_text::kStale with reason refusal_reason::kStaleRecord: a client reads the record
// again.
EDatabaseError StaleRecord();
EDatabaseError NotAllowed(
    const std::string& provider,
    std::string detail = {});  // "Sentencia no permitida para el proveedor <p>"
// "No tiene permiso para la empresa <n>"
EDatabaseError NoPermission(long company, std::string detail = {});
// "Falta el valor del campo <field>"
EDatabaseError MissingValue(const std::string& field);
// "El valor del campo <field> no puede tener más de <n> caracteres"
EDatabaseError ValueTooLong(const std::string& field, int maxCharacters);
// A storage failure of a request to `provider` as the user's error. A duplicate key and the
// counter guard's refusal are NumberTaken: the only keys a client's request can repeat are
// those of GN_CORMT and NM_PLEDU.
ZUVARARU_EXPORT EDatabaseError FromStorage(const StorageError& error, const std::string& provider,
                                           bool clientStatement);
