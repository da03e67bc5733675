#include "server/ServerSettings.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "server/AppServerCore.h"
#include "server/ServerTexts.h"
#include "server/SignOnSettings.h"
#include "server/storage/StorageLimits.h"

namespace zuvararu {

namespace {

constexpr int64_t kMostCount = 999'999'999;
constexpr SignOnSettings kSignOn{};
constexpr StorageLimits kLimits{};

constexpr ServerSetting kSettings[] = {
    {"YANUVA_SIGNON_FREE_FAILURES", kSignOn.userFreeFailures, kMostCount, false,
     "inicios fallidos de un usuario antes de hacer esperar el siguiente"},
    {"YANUVA_SIGNON_ADDRESS_FREE_FAILURES", kSignOn.addressFreeFailures, kMostCount, false,
     "inicios fallidos desde una dirección antes de hacer esperar el siguiente"},
    {"YANUVA_SIGNON_BLOCK_FREE_FAILURES", kSignOn.blockFreeFailures, kMostCount, false,
     "inicios fallidos desde un bloque de direcciones (/24, /48) antes de hacer esperar"},
    {"YANUVA_SIGNON_DELAY_SECONDS", kSignOn.firstDelaySeconds, kMostCount, false,
     "segundos de la primera espera; se duplica con cada fallo"},
    {"YANUVA_SIGNON_MAX_DELAY_SECONDS", kSignOn.maxDelaySeconds, kMostCount, false,
     "segundos de la espera más larga"},
    {"YANUVA_SIGNON_LOCK_FAILURES", kSignOn.lockFailures, kMostCount, false,
     "inicios fallidos de un usuario dentro de la ventana que lo bloquean"},
    {"YANUVA_SIGNON_WINDOW_SECONDS", kSignOn.windowSeconds, kMostCount, false,
     "segundos de la ventana en que se cuentan los fallos"},
    {"YANUVA_SIGNON_LOCK_SECONDS", kSignOn.lockSeconds, kMostCount, false,
     "segundos que dura el bloqueo de un usuario"},
    {"YANUVA_SIGNON_DEVICE_DAYS", kSignOn.deviceTokenSeconds / 86400, kMostCount, false,
     "días de validez de la ficha de un equipo conocido"},
    {"YANUVA_SIGNON_HASH_THREADS", static_cast<int64_t>(kSignOn.hashThreads), 64, false,
     "hilos que comprueban contraseñas"},
    {"YANUVA_SIGNON_HASH_QUEUE", static_cast<int64_t>(kSignOn.hashQueue), kMostCount, false,
     "inicios en espera de un hilo de contraseñas"},
    {"YANUVA_SIGNON_KNOWN_HASH_THREADS", static_cast<int64_t>(kSignOn.knownHashThreads), 64, false,
     "hilos que comprueban contraseñas de equipos conocidos"},
    {"YANUVA_SIGNON_KNOWN_HASH_QUEUE", static_cast<int64_t>(kSignOn.knownHashQueue), kMostCount,
     false, "inicios de equipos conocidos en espera de un hilo"},
    {"YANUVA_SESSIONS_PER_USER", kSignOn.maxSessionsPerUser, kMostCount, false,
     "sesiones abiertas de un usuario; una más cierra la más antigua"},
    {"YANUVA_SESSION_IDLE_SECONDS", 30 * 60, kMostCount, false,
     "segundos sin uso tras los que una sesión expira"},
    {"YANUVA_SESSION_MAX_SECONDS", 12 * 60 * 60, kMostCount, false,
     "segundos tras los que una sesión expira aunque se use"},
    {"YANUVA_MAX_ANSWER_ROWS", kLimits.maxAnswerRows, kMostCount, false,
     "filas de una respuesta, como mucho"},
    {"YANUVA_MAX_ANSWER_BYTES", kLimits.maxAnswerBytes, int64_t{1} << 40, false,
     "bytes de una respuesta, como mucho"},
    {"YANUVA_STATEMENT_TIMEOUT_MS", kLimits.statementTimeoutMs, 2'147'483'647, false,
     "milisegundos que puede durar una consulta de un cliente"},
    {"YANUVA_REQUEST_KEEP_SECONDS", 24 * 60 * 60, kMostCount, false,
     "segundos que se recuerda un cambio por su identificador, para no aplicarlo dos veces"},
    {"YANUVA_DEMO_PASSWORD", 0, 0, true,
     "contraseña del usuario DEMO que carga init --demo (por omisión, demo)"},
    {"YANUVA_CLIENT_STATEMENT_LOG", 0, 0, false,
     "archivo donde se anota cada sentencia de cliente (sin él, no se anotan)"},
};

const ServerSetting* Find(const char* name) {
  for (const ServerSetting& setting : kSettings)
    if (std::strcmp(setting.name, name) == 0) return &setting;
  return nullptr;
}

// The number `text` holds within the setting's bounds, or none.
std::optional<int64_t> Number(const ServerSetting& setting, const char* text) {
  const std::string value = text;
  if (value.empty() || value.size() > 13 || value.find_first_not_of("0123456789") != value.npos)
    return std::nullopt;
  const int64_t number = std::stoll(value);
  if (number < 1 || number > setting.highest) return std::nullopt;
  return number;
}

}  // namespace

std::span<const ServerSetting> ServerSettings() { return kSettings; }

int64_t SettingValue(const char* name) {
  const ServerSetting& setting = *Find(name);
  const char* text = std::getenv(name);
  const std::optional<int64_t> number = text ? Number(setting, text) : std::nullopt;
  return number.value_or(setting.defaultValue);
}

std::string MalformedSetting() {
  for (const ServerSetting& setting : kSettings) {
    const char* text = std::getenv(setting.name);
    if (!text || !*text || setting.highest == 0 || Number(setting, text)) continue;
    return server_text::MalformedSetting(setting.name, text, setting.highest);
  }
  return {};
}

std::string SettingsInForce() {
  std::string line = server_text::kSettingsInForce;
  for (const ServerSetting& setting : kSettings) {
    const char* text = std::getenv(setting.name);
    line += ' ';
    line += setting.name;
    line += '=';
    if (setting.highest != 0)
      line += std::to_string(SettingValue(setting.name));
    else if (setting.secret)
      line += text && *text ? server_text::kSecretGiven : "-";
    else
      line += text && *text ? text : "-";
  }
  return line;
}

std::string SettingsHelp() {
  std::string help = server_text::kSettingsHelp;
  for (const ServerSetting& setting : kSettings) {
    help += "  " + std::string(setting.name);
    if (setting.highest != 0)
      help += " (1 a " + std::to_string(setting.highest) + "; " + server_text::kByDefault +
              std::to_string(setting.defaultValue) + ")";
    help += "\n      " + std::string(setting.meaning) + "\n";
  }
  return help;
}

}  // namespace zuvararu
