#pragma once
// SDCOMConnection: the suite's connection to its application server. Besides signing on,
// it checks that the server that answered is the one named by ServerName and ServerGUID,
// so a client never hands its user's data to another server.
// Thread rule: user-interface thread only.

#include "platform/remote/RemoteConnection.h"
#include "suite/controls/ControlsExport.h"

class YCONTROLS_EXPORT SDCOMConnection : public TRemoteConnection {
 public:
  explicit SDCOMConnection(TComponent* owner) : TRemoteConnection(owner) {}

  UnicodeString ServerName;  // programmatic identifier, "ZUvAraru.ZUvAraruDmr"
  UnicodeString ServerGUID;  // class identifier in registry form

 protected:
  // Raises EDatabaseError "El servidor de aplicaciones <name> no es el esperado (<ServerName>)".
  void checkServer(const SessionInfo& session) override;
};
