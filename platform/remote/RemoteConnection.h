#pragma once
// TRemoteConnection: a component that signs on to an application server and carries the
// session that every remote dataset bound to it uses. It also makes late-bound calls of
// the server's methods by name, with arguments passed by value or by reference.
//
// The protocol and server address choose the transport ("local", "http", "https"; see
// AppServer.h). Open signs on with the alias, user and password, and the device token the
// workstation keeps for that user and server (DeviceTokenFile.h), which the server's
// answer renews; Close signs off. A
// connection that goes away tells the components that asked (FreeNotification), so no
// dataset keeps a dangling pointer.
// Thread rule: user-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/remote/AppServer.h"
#include "platform/remote/RemoteExport.h"
#include "platform/rtl/Component.h"

// Signs on as TRemoteConnection::Open does: a server too busy to check a password now
// (refusal_reason::kServerBusy) is asked again after a random pause growing up to a second,
// within about six seconds in all; then, or at any other refusal, raises it.
YREMOTE_EXPORT SessionInfo SignOnPatiently(AppServer& server, const SignOnRequest& request);

class YREMOTE_EXPORT TRemoteConnection : public TComponent {
 public:
  explicit TRemoteConnection(TComponent* owner);
  ~TRemoteConnection() override;

  // Sign-on settings; changing them while connected takes effect at the next Open.
  UnicodeString Protocol;
  UnicodeString Server;
  UnicodeString Alias;
  UnicodeString User;
  UnicodeString Password;  // a secret: kept only for the sign-on, never shown

  bool Connected() const noexcept { return server_ != nullptr && !token_.empty(); }
  // Signs on. Raises EDatabaseError when the protocol is unknown, the server cannot be
  // reached, the credentials are refused or the server is not the expected one.
  void Open();
  void Close() noexcept;  // signs off (errors of the sign-off are not the user's concern)
  void setConnected(bool connected) {
    if (connected)
      Open();
    else
      Close();
  }

  // The server of the open session; opens the connection first when it is closed.
  AppServer& server();
  const std::string& token() const noexcept { return token_; }
  const SessionInfo& session() const noexcept { return session_; }

  // One argument of a late-bound call: by value, or by reference to a variable that
  // receives what the server leaves in it.
  struct Arg {
    Variant value;
    Variant* ref = nullptr;
  };
  static Arg ByVal(const Variant& v) { return Arg{v, nullptr}; }
  static Arg ByRef(Variant& v) { return Arg{v, &v}; }
  // Calls the server's method `name`; writes back by-reference arguments and returns the
  // method's result (unassigned for a procedure).
  Variant CallMethod(const UnicodeString& name, std::vector<Arg> args);

 protected:
  // Called after a successful sign-on; raise to refuse the server (the session is
  // closed again).
  virtual void checkServer(const SessionInfo& session);

 private:
  std::unique_ptr<AppServer> server_;
  std::string token_;
  SessionInfo session_;
};
