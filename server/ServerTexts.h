#pragma once
// The server core's user-facing texts, each written once. A text that ends in a space or
// a colon and space is followed by what it names (a provider, a field, a company).
// Thread rule: constants and functions of their arguments.

#include <string>

namespace zuvararu {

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
inline constexpr const char* kNotInitialised =
    "La base de datos no está inicializada; ejecute zuvararu-server init";
// An administrator's command the database failed, followed by the database's own text.
inline constexpr const char* kDatabaseFailed = "La base de datos respondió con un error: ";
// A database that cannot be opened or used, with its cause. The URL's form: followed by
// the scheme given and kDatabaseUrlForms (never the rest, which may hold a password).
inline constexpr const char* kUnknownDatabaseUrl =
    "La dirección de la base de datos no tiene una forma conocida: ";
inline constexpr const char* kDatabaseUrlForms =
    "; use sqlite:RUTA o postgresql://USUARIO@EQUIPO:PUERTO/BASE";
inline constexpr const char* kNoSqlitePath = "Falta la ruta del archivo tras sqlite:";
// "No se puede abrir la base de datos <path>: <cause>".
inline constexpr const char* kCannotOpenFile = "No se puede abrir la base de datos ";
inline constexpr const char* kNoSuchFolder = "no existe la carpeta ";
inline constexpr const char* kNotADatabase = "el archivo no es una base de datos SQLite";
// "No se puede conectar con PostgreSQL en <where>: <cause>".
inline constexpr const char* kCannotReachPostgres = "No se puede conectar con PostgreSQL en ";
inline constexpr const char* kNothingListens = "nada escucha en ese puerto (conexión rechazada)";
inline constexpr const char* kNoSuchHost = "no se encuentra el equipo ";
inline constexpr const char* kTlsFailed = "falló la conexión segura (TLS): ";
inline constexpr const char* kPostgresSaid = "PostgreSQL respondió: ";
inline std::string SchemaTooOld(int found, int expected) {
  return "El esquema de la base de datos es de la versión " + std::to_string(found) +
         " y este programa usa la " + std::to_string(expected) +
         "; ejecute zuvararu-server init para actualizarlo";
}
inline std::string SchemaTooNew(int found, int expected) {
  return "El esquema de la base de datos es de la versión " + std::to_string(found) +
         ", más nueva que la " + std::to_string(expected) +
         " de este programa; instale la versión del programa que la creó";
}
inline constexpr const char* kUnknownProvider = "Proveedor desconocido: ";
inline constexpr const char* kUnknownMethod = "Método desconocido: ";
inline constexpr const char* kMissingParameter = "Falta el valor del parámetro ";
inline constexpr const char* kMissingField = "Falta el valor del campo ";
inline constexpr const char* kNoPermission = "No tiene permiso para la empresa ";
inline constexpr const char* kNotAllowed = "Sentencia no permitida para el proveedor ";
inline constexpr const char* kInvalidStatement = "Sentencia no válida para el proveedor ";
inline constexpr const char* kBadArguments = "Argumentos no válidos para ";
// A field's value refused: "El valor del campo <field> " and what is wrong with it.
inline constexpr const char* kFieldValue = "El valor del campo ";
inline constexpr const char* kTooLong = " no puede tener más de ";
inline constexpr const char* kCharacters = " caracteres";
inline constexpr const char* kNotWhole = "debe ser un número entero.";
inline constexpr const char* kOutOfRange = "está fuera del rango admitido.";
inline constexpr const char* kNotNumber = "no es un número válido.";
inline constexpr const char* kBadDate = "debe ser una fecha entre los años 1 y 9999.";
inline constexpr const char* kBadParameterValue = "Valor de parámetro no válido";
inline constexpr const char* kCounterValuesMissing = "Faltan valores del contador";
// A plan without a value payroll needs to pay it: "Falta el valor de <label>", the field
// named as the plan window labels it.
inline constexpr const char* kMissingPlanValue = "Falta el valor de ";
struct PlanFieldLabel {
  const char* column;
  const char* label;  // the field's display label in the plan window
};
// In the plan record's field order; the contract NRO_CONT may stay empty.
inline constexpr PlanFieldLabel kPlanEssentials[] = {{"COD_EMPL", "Identificación"},
                                                     {"COD_CONC", "Código"},
                                                     {"VAL_PLAN", "Valor Plan"},
                                                     {"FEC_PAGO", "Fecha de Pago"}};
// The plan's text columns, in the record's field order; a column the window does not label
// is named by itself.
inline constexpr PlanFieldLabel kPlanTexts[] = {{"ACT_USUA", "ACT_USUA"},
                                                {"ACT_ESTA", "ACT_ESTA"},
                                                {"NRO_CONT", "Contrato"},
                                                {"IND_OPER", "Indicador Operación"}};
// A text that holds a NUL or a character outside code page 1252: "El valor de <label>" and
// this.
inline constexpr const char* kUnstorableText = " contiene caracteres que no se pueden guardar.";
inline constexpr const char* kValueOfField = "El valor de ";
// A value a client statement computes or sends that the database cannot hold (a text or a
// number past its type's bounds), followed by the provider.
inline constexpr const char* kValueOutOfBounds =
    "Un valor de la sentencia excede los límites de la base de datos para el proveedor ";
inline std::string UserExists(const std::string& user) {
  return "El usuario " + user + " ya existe";
}
inline std::string NoSuchUser(const std::string& user) {
  return "El usuario " + user + " no existe";
}
inline std::string NoSuchCompany(const std::string& company) {
  return "La empresa " + company + " no existe";
}
inline std::string NoChanges(const std::string& provider) {
  return "El proveedor " + provider + " no admite cambios";
}
inline constexpr const char* kSignOnThrottled =
    "Demasiados intentos fallidos; espere unos segundos e intente de nuevo.";
inline constexpr const char* kUserLocked =
    "El usuario está bloqueado temporalmente; pida al administrador que lo desbloquee.";
inline constexpr const char* kServerBusy = "El servidor está ocupado; intente de nuevo.";
inline constexpr const char* kAlreadySaved =
    "El cambio ya fue guardado en el servidor. Vuelva a consultar los datos.";
inline constexpr const char* kBadRequestId = "Identificador de solicitud no válido";
// The settings from the environment: a malformed one, the log line of those in force, and
// the help's heading.
inline std::string MalformedSetting(const std::string& name, const std::string& value,
                                    long long highest) {
  return "El ajuste " + name + "=\"" + value +
         "\" no es válido: debe ser un número entero de 1 a " + std::to_string(highest);
}
inline constexpr const char* kSettingsInForce = "ajustes:";
inline constexpr const char* kSecretGiven = "(dada)";
inline constexpr const char* kSettingsHelp =
    "Ajustes del servidor, de variables de entorno (un valor mal formado impide iniciar serve):\n";
inline constexpr const char* kByDefault = "por omisión ";
}  // namespace server_text

}  // namespace zuvararu
