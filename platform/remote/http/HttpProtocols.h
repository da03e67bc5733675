#pragma once
// Registers the protocols "http" and "https" (server argument HOST:PORT) for
// CreateAppServer. The host calls it once at start-up.
// Settings from the environment: YANUVA_CA_FILE (extra trusted certificates, PEM, for a
// self-signed server), YANUVA_HTTP_CONNECT_TIMEOUT_MS (default 5000) and
// YANUVA_HTTP_TIMEOUT_MS (default 60000).
// Thread rule: like RegisterAppServerProtocol, safe from any thread.

#include "platform/remote/RemoteExport.h"
#include "platform/rtl/Exceptions.h"

namespace yanuva::transport {

YREMOTE_EXPORT void RegisterHttpProtocols();

}  // namespace yanuva::transport
