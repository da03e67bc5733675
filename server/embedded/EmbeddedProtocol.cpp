#include "server/embedded/EmbeddedProtocol.h"

#include "platform/remote/AppServer.h"
#include "platform/remote/TransportLibrary.h"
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

// The transport's entry point for a process that opens this library at run time.
void yanuva_register_transport(void) { zuvararu::embedded::RegisterEmbeddedProtocol(); }
