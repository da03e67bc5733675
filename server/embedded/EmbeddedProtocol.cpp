/*
 * Maps the server argument of "local" to an SQLite URL and prepares that database before opening
 * the server core on it.
 */
#include "server/embedded/EmbeddedProtocol.h"

#include "platform/remote/AppServer.h"
#include "server/AppServerCore.h"
#include "server/DatabaseAdmin.h"

namespace zuvararu::embedded {

void RegisterEmbeddedProtocol() {
  RegisterAppServerProtocol("local", [](const std::string& path) {
    const std::string url = "sqlite:" + path;
    InitializeDatabase(url, true);
    return OpenAppServer(url);
  });
}

}  // namespace zuvararu::embedded
