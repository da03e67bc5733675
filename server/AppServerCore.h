#pragma once
// The application server "ZUvAraru.ZUvAraruDmr" in-process: providers, methods, sign-on
// and sessions on one database. Used by the embedded protocol ("local") and by the HTTP
// server. Safe to call from several threads at once: each thread takes its own
// database connection from a pool.

#include <memory>
#include <string>

#include "platform/remote/AppServer.h"

// `databaseUrl` is "sqlite:PATH" or "postgresql://...". Raises EDatabaseError when the
// database cannot be opened or its schema is not initialised.
std::unique_ptr<AppServer> OpenAppServer(const std::string& databaseUrl);

// Registers protocol "local": the server argument is the path of an SQLite file, created
// with the schema and the demo data on first use.
void RegisterEmbeddedProtocol();
