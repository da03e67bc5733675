#include "server/AppServerCore.h"

#include "server/CoreAppServer.h"
#include "server/DatabaseAdmin.h"

std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl) {
  return OpenAppServer(databaseUrl, AppServerOptions{});
}

std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl,
                                         const AppServerOptions& options) {
  return OpenCoreAppServer(databaseUrl, options);
}

void RegisterEmbeddedProtocol() {
  RegisterAppServerProtocol("local", [](const std::string& path) {
    const std::string url = "sqlite:" + path;
    InitializeDatabase(url, true);
    AppServerOptions options;
    options.logRequests = false;
    return OpenAppServer(url, options);
  });
}
