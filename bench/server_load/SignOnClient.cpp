#include "bench/server_load/SignOnClient.h"

#include <exception>
#include <utility>

#include "platform/remote/RemoteConnection.h"

using yanuva::transport::HttpClientOptions;

namespace {

HttpClientOptions Options(const std::string& address) {
  HttpClientOptions options;
  options.server = address;
  return options;
}

}  // namespace

SignOnClient::SignOnClient(const std::string& address, std::string deviceToken)
    : server_(Options(address)), deviceToken_(std::move(deviceToken)) {}

SignOnClient::~SignOnClient() {
  try {
    if (!session_.empty()) server_.signOff(session_);
  } catch (const std::exception&) {
    // The session ends by its time-out.
  }
}

void SignOnClient::signOn() {
  if (!session_.empty()) server_.signOff(session_);
  session_.clear();
  // As the clerk's workstation does: a busy answer is tried again after a short pause.
  const SessionInfo session =
      SignOnPatiently(server_, SignOnRequest{"YANUVA", "DEMO", "demo", {}, deviceToken_});
  session_ = session.token;
  deviceToken_ = session.deviceToken;
}
