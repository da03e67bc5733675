#include "server/AppServerCore.h"

#include "server/CoreAppServer.h"
#include "server/DatabaseAdmin.h"
#include "server/ServerErrors.h"
#include "server/storage/Schema.h"

std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl) {
  return OpenAppServer(databaseUrl, AppServerOptions{});
}

std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl,
                                         const AppServerOptions& options) {
  try {
    auto storage = OpenStorage(databaseUrl);
    {
      auto c = storage->acquire();
      if (SchemaVersion(*c) != kSchemaVersion)
        throw UserError("La base de datos no está inicializada; ejecute zuvararu-server init");
    }
    return std::make_unique<CoreAppServer>(std::move(storage), options);
  } catch (const StorageError& e) {
    throw UserError("No se pudo abrir la base de datos", e.what());
  }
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
