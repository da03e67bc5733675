/*
 * Opens the in-process application server by handing the URL and options to the core server;
 * without options, the settings take their environment values or defaults.
 */
#include "server/AppServerCore.h"

#include "server/CoreAppServer.h"

namespace zuvararu {

std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl) {
  return OpenAppServer(databaseUrl, AppServerOptions{});
}

std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl,
                                         const AppServerOptions& options) {
  return OpenCoreAppServer(databaseUrl, options);
}

}  // namespace zuvararu
