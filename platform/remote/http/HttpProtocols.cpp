#include "platform/remote/http/HttpProtocols.h"

#include "platform/remote/http/HttpAppServer.h"
#include "platform/remote/http/HttpSettings.h"

namespace yanuva::transport {

namespace {

AppServerFactory factoryFor(bool tls) {
  return [tls](const std::string& server) -> std::unique_ptr<AppServer> {
    return std::make_unique<HttpAppServer>(HttpClientOptionsFor(server, tls));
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
