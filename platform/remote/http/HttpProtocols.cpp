#include "platform/remote/http/HttpProtocols.h"

#include <cstdlib>
#include <string>

#include "platform/remote/http/HttpAppServer.h"

namespace yanuva::transport {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

long millisecondsFromEnvironment(const char* name, long fallback) {
  std::string text = environment(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  return (*end == '\0' && value > 0) ? value : fallback;
}

AppServerFactory factoryFor(bool tls) {
  return [tls](const std::string& server) -> std::unique_ptr<AppServer> {
    HttpClientOptions options;
    options.tls = tls;
    options.server = server;
    options.connectTimeoutMs =
        millisecondsFromEnvironment("YANUVA_HTTP_CONNECT_TIMEOUT_MS", options.connectTimeoutMs);
    options.totalTimeoutMs =
        millisecondsFromEnvironment("YANUVA_HTTP_TIMEOUT_MS", options.totalTimeoutMs);
    options.caFile = environment("YANUVA_CA_FILE");
    return std::make_unique<HttpAppServer>(std::move(options));
  };
}

}  // namespace

void RegisterHttpProtocols() {
  RegisterAppServerProtocol("http", factoryFor(false));
  RegisterAppServerProtocol("https", factoryFor(true));
}

void AddHttpProtocols() {
  AddAppServerProtocol("http", factoryFor(false));
  AddAppServerProtocol("https", factoryFor(true));
}

}  // namespace yanuva::transport
