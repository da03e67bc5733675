#include "platform/remote/AppServer.h"

#include <map>
#include <mutex>

#include "platform/remote/RemoteTexts.h"

EConnectionLost::~EConnectionLost() = default;

namespace {

struct ProtocolRegistry {
  std::mutex mutex;
  std::map<std::string, AppServerFactory> factories;
};

ProtocolRegistry& registry() {
  // Built on first use, so registration also works during static initialization.
  static ProtocolRegistry instance;
  return instance;
}

}  // namespace

void RegisterAppServerProtocol(const std::string& protocol, AppServerFactory factory) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // A second registration of the same name replaces the first.
  r.factories[protocol] = std::move(factory);
}

bool AddAppServerProtocol(const std::string& protocol, AppServerFactory factory) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return r.factories.try_emplace(protocol, std::move(factory)).second;
}

void UnregisterAppServerProtocol(const std::string& protocol) {
  AppServerFactory removed;  // destroyed outside the lock
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.factories.find(protocol);
  if (it == r.factories.end()) return;
  removed = std::move(it->second);
  r.factories.erase(it);
}

bool HasAppServerProtocol(const std::string& protocol) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return r.factories.count(protocol) != 0;
}

std::unique_ptr<AppServer> CreateAppServer(const std::string& protocol, const std::string& server) {
  AppServerFactory factory;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(protocol);
    if (it == r.factories.end())
      throw EDatabaseError(
          UnicodeString::fromUtf8(yanuva::transport::remote_text::kUnknownProtocol + protocol));
    // Copied so that the factory runs without the lock and may itself use the registry.
    factory = it->second;
  }
  return factory(server);
}
