#include "platform/remote/RemoteConnection.h"

TRemoteConnection::TRemoteConnection(TComponent* owner) : TComponent(owner) {}

TRemoteConnection::~TRemoteConnection() { Close(); }

void TRemoteConnection::Open() {
  if (Connected()) return;
  auto server = CreateAppServer(Protocol.toUtf8(), Server.toUtf8());
  SessionInfo session =
      server->signOn(SignOnRequest{Alias.toUtf8(), User.toUtf8(), Password.toUtf8()});
  try {
    checkServer(session);
  } catch (...) {
    try {
      server->signOff(session.token);
    } catch (const std::exception&) {
      // The refusal is what the caller must see; the session times out on the server.
    }
    throw;
  }
  server_ = std::move(server);
  token_ = session.token;
  session_ = std::move(session);
}

void TRemoteConnection::Close() noexcept {
  if (!server_) return;
  try {
    if (!token_.empty()) server_->signOff(token_);
  } catch (const std::exception&) {
    // The session ends on the server by its time-out when the sign-off cannot reach it.
  }
  server_.reset();
  token_.clear();
  session_ = SessionInfo{};
}

AppServer& TRemoteConnection::server() {
  Open();
  return *server_;
}

Variant TRemoteConnection::CallMethod(const UnicodeString& name, std::vector<Arg> args) {
  MethodCall call{name.toUtf8(), {}};
  call.args.reserve(args.size());
  for (const Arg& a : args) call.args.push_back(a.value);
  MethodResult result = server().callMethod(token_, call);
  for (size_t i = 0; i < args.size() && i < result.args.size(); ++i)
    if (args[i].ref) *args[i].ref = result.args[i];
  return result.result;
}

void TRemoteConnection::checkServer(const SessionInfo&) {}
