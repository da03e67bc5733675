#pragma once
// The admin command line's own texts (passwords, users, backups), each written once; the
// refusals it shares with the server core are in ServerTexts.h.
// Thread rule: constants and functions of their arguments.

#include <string>

namespace zuvararu {

namespace admin_text {
inline constexpr const char* kPasswordTooShort = "La contraseña debe tener al menos ";
inline constexpr const char* kCharacters = " caracteres";
inline std::string PasswordFileMissing(const std::string& file) {
  return "El archivo de contraseña " + file + " no existe o está vacío";
}
inline std::string PasswordFileOpenToOthers(const std::string& file) {
  return "El archivo de contraseña " + file +
         " está abierto a otros usuarios; déjelo solo para su dueño (chmod 600 " + file + ")";
}
inline constexpr const char* kNoPasswordSource =
    "Indique --password-file ARCHIVO, o ejecute el comando en una terminal para escribir la "
    "contraseña";
inline constexpr const char* kPasswordPrompt = "Contraseña nueva: ";
inline constexpr const char* kPasswordAgainPrompt = "Repita la contraseña: ";
inline constexpr const char* kPasswordsDiffer = "Las contraseñas no coinciden";
inline constexpr const char* kBadCompanies =
    "--companies lleva códigos de empresa separados por comas";
inline constexpr const char* kBadCompanyList =
    "La lista de empresas lleva códigos de empresa separados por comas";

// `user list`: its column titles and what its cells say.
inline constexpr const char* kUserColumn = "USUARIO";
inline constexpr const char* kTypeColumn = "TIPO";
inline constexpr const char* kCompaniesColumn = "EMPRESAS";
inline constexpr const char* kLockedColumn = "BLOQUEADO";
inline constexpr const char* kLastSignOnColumn = "ÚLTIMO INGRESO";
inline constexpr const char* kYes = "sí";
inline constexpr const char* kNo = "no";
inline constexpr const char* kNever = "nunca";
inline constexpr const char* kNoUsers = "No hay usuarios";

inline std::string PasswordChanged(const std::string& user) {
  return "Contraseña de " + user + " cambiada";
}
inline std::string UserRemoved(const std::string& user, int sessions) {
  return "Usuario " + user + " eliminado; sesiones terminadas: " + std::to_string(sessions);
}
inline std::string CompaniesSet(const std::string& user, const std::string& list) {
  return "Empresas de " + user + ": " + list;
}

inline std::string BackupWritten(const std::string& file) {
  return "Copia de seguridad escrita en " + file;
}
inline std::string Restored(const std::string& file) {
  return "Base de datos restaurada desde " + file;
}
inline std::string DatabaseFileMissing(const std::string& path) {
  return "La base de datos " + path + " no existe";
}
inline std::string CannotWriteRestore(const std::string& path, const std::string& cause) {
  return "No se pudo restaurar en " + path + ": " + cause;
}
inline constexpr const char* kTargetNotEmpty =
    "La base de datos de destino no está vacía; restaure en una base de datos nueva, sin tablas";
inline std::string CannotWriteBackup(const std::string& file, const std::string& cause) {
  return "No se pudo escribir la copia de seguridad " + file + ": " + cause;
}
inline std::string CannotReadBackup(const std::string& file, const std::string& cause) {
  return "No se pudo leer la copia de seguridad " + file + ": " + cause;
}
inline std::string NotABackup(const std::string& file) {
  return "El archivo " + file + " no es una copia de seguridad de esta base de datos";
}
inline std::string ToolFailed(const std::string& tool, const std::string& outcome) {
  return tool + " falló (" + outcome + "); vea sus mensajes arriba";
}
inline std::string ToolMissing(const std::string& tool) {
  return "No se pudo ejecutar " + tool + "; instale el paquete postgresql-client";
}
}  // namespace admin_text

}  // namespace zuvararu
