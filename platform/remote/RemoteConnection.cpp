#include "platform/remote/RemoteConnection.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "platform/remote/DeviceTokenFile.h"

TRemoteConnection::TRemoteConnection(TComponent* owner) : TComponent(owner) {}

TRemoteConnection::~TRemoteConnection() { Close(); }

namespace {

// A server too busy to check a password now says so; the sign-on is asked again after a
// random pause that grows with each try up to a second, within about six seconds in all
// (workstations signing on at once in the morning, on a server that hashes slowly), before
// the refusal reaches the user.
constexpr int kSignOnAttempts = 16;
constexpr int kMinPauseMs = 50;
constexpr int kMaxPauseMs = 1000;

}  // namespace

SessionInfo SignOnPatiently(AppServer& server, const SignOnRequest& request) {
  std::minstd_rand random(std::random_device{}());
  for (int attempt = 1;; ++attempt) {
    try {
      return server.signOn(request);
    } catch (const EDatabaseError& error) {
      if (error.reason() != refusal_reason::kServerBusy || attempt == kSignOnAttempts) throw;
    }
    const int ceiling = std::min(kMaxPauseMs, kMinPauseMs << std::min(attempt, 5));
    std::uniform_int_distribution<int> pause(kMinPauseMs, ceiling);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
  }
}

namespace {

// The user code as the server keeps it: ASCII letters in upper case.
std::string UserCode(const UnicodeString& user) {
  std::string code = user.toUtf8();
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

}  // namespace

void TRemoteConnection::Open() {
  if (Connected()) return;
  auto server = CreateAppServer(Protocol.toUtf8(), Server.toUtf8());
  // The workstation's device token for the user on this server, renewed at each sign-on.
  const std::string place = Protocol.toUtf8() + "://" + Server.toUtf8() + "/" + Alias.toUtf8();
  const std::string user = UserCode(User);
  SignOnRequest request{Alias.toUtf8(), User.toUtf8(), Password.toUtf8()};
  request.deviceToken = KeptDeviceToken(place, user);
  SessionInfo session = SignOnPatiently(*server, request);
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
  if (!session.deviceToken.empty() && session.deviceToken != request.deviceToken)
    KeepDeviceToken(place, user, session.deviceToken);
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
