#pragma once
// The client's side of the application server: how a connection chooses its transport,
// and the error of a transport that lost its server. The calls themselves and the values
// they carry are the protocol's (platform/protocol/AppServer.h), shared with the server.

#include <functional>
#include <memory>
#include <string>

#include "platform/protocol/AppServer.h"
#include "platform/remote/RemoteExport.h"
#include "platform/rtl/Exceptions.h"

class YREMOTE_EXPORT EConnectionLost : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
  ~EConnectionLost() override;
};

// How a connection reaches a server: protocol "local" (the server argument is the path
// of an SQLite file), "http" or "https" (host:port). The embedded protocol is
// registered by the embedded transport (server/embedded), which a host links or which is
// loaded at run time (TransportLibrary.h), so that the platform needs no server code.
// Registering a protocol again replaces its factory.
using AppServerFactory = std::function<std::unique_ptr<AppServer>(const std::string& server)>;
YREMOTE_EXPORT void RegisterAppServerProtocol(const std::string& protocol,
                                              AppServerFactory factory);
// Registers `factory` only when `protocol` has none yet, so that a factory already there
// stands; returns whether it registered.
YREMOTE_EXPORT bool AddAppServerProtocol(const std::string& protocol, AppServerFactory factory);
// Removes the protocol's factory; an unknown protocol is no error. Requires: no server
// made by that factory is still in use when its code is about to go away.
YREMOTE_EXPORT void UnregisterAppServerProtocol(const std::string& protocol);
YREMOTE_EXPORT bool HasAppServerProtocol(const std::string& protocol);
// Raises EDatabaseError "Protocolo de conexión desconocido: <protocol>" when none is registered.
YREMOTE_EXPORT std::unique_ptr<AppServer> CreateAppServer(const std::string& protocol,
                                                          const std::string& server);
