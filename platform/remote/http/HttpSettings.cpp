#include "platform/remote/http/HttpSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "platform/remote/RemoteTexts.h"
#include "platform/rtl/Exceptions.h"

namespace yanuva::transport {

namespace {

constexpr HttpClientOptions kDefaults{};
constexpr long kMostMilliseconds = 2'147'483'647;

constexpr const char* kConnectTimeout = "YANUVA_HTTP_CONNECT_TIMEOUT_MS";
constexpr const char* kTotalTimeout = "YANUVA_HTTP_TIMEOUT_MS";
constexpr const char* kCaFile = "YANUVA_CA_FILE";

constexpr HttpSetting kSettings[] = {
    {kConnectTimeout, kDefaults.connectTimeoutMs,
     "milisegundos para conectar con el servidor de aplicaciones"},
    {kTotalTimeout, kDefaults.totalTimeoutMs,
     "milisegundos que puede durar una petición con su respuesta"},
    {kCaFile, 0,
     "certificados PEM en los que confiar además de los del sistema (un servidor con "
     "certificado propio)"},
};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The milliseconds `text` holds within 1 and the largest, or 0.
long milliseconds(const std::string& text) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < 1 || value > kMostMilliseconds) return 0;
  return value;
}

bool isReadableFile(const std::string& path) { return std::ifstream(path).good(); }

// What the setting must be, when `value` is malformed; empty when it is well formed.
std::string mustBe(const HttpSetting& setting, const std::string& value) {
  if (setting.defaultMilliseconds == 0)
    return isReadableFile(value) ? "" : remote_text::kReadableFile;
  if (milliseconds(value)) return {};
  return remote_text::kMilliseconds + std::to_string(kMostMilliseconds);
}

}  // namespace

std::span<const HttpSetting> HttpSettings() { return kSettings; }

std::string MalformedHttpSetting() {
  for (const HttpSetting& setting : kSettings) {
    const std::string value = environment(setting.name);
    if (value.empty()) continue;
    if (const std::string what = mustBe(setting, value); !what.empty())
      return remote_text::kSetting + std::string(setting.name) + "=\"" + value +
             remote_text::kSettingMustBe + what;
  }
  return {};
}

HttpClientOptions HttpClientOptionsFor(const std::string& server, bool tls) {
  if (const std::string malformed = MalformedHttpSetting(); !malformed.empty())
    throw EDatabaseError(UnicodeString::fromUtf8(malformed));
  HttpClientOptions options;
  options.tls = tls;
  options.server = server;
  const auto time = [](const char* name, long fallback) {
    const long value = milliseconds(environment(name));
    return value ? value : fallback;
  };
  options.connectTimeoutMs = time(kConnectTimeout, options.connectTimeoutMs);
  options.totalTimeoutMs = time(kTotalTimeout, options.totalTimeoutMs);
  options.caFile = environment(kCaFile);
  return options;
}

}  // namespace yanuva::transport
