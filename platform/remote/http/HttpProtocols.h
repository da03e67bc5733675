#pragma once
// Registers the protocols "http" and "https" (server argument HOST:PORT) for
// CreateAppServer. A host calls it once at start-up; a module may add them itself.
// Settings from the environment: see HttpSettings.h.
// Thread rule: like RegisterAppServerProtocol, safe from any thread.

#include "platform/remote/RemoteExport.h"
#include "platform/rtl/Exceptions.h"

namespace yanuva::transport {

YREMOTE_EXPORT void RegisterHttpProtocols();
// Registers each of "http" and "https" that has no factory yet, so that a host's own
// registration stands; for a module that must reach the network in any host.
YREMOTE_EXPORT void AddHttpProtocols();

}  // namespace yanuva::transport
