#include "module/entry/Transports.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/remote/AppServer.h"
#include "platform/remote/TransportLibrary.h"
#include "platform/remote/http/HttpProtocols.h"

namespace {

constexpr char kEmbeddedProtocol[] = "local";

// Owned here, from the first need until ReleaseTransports. Deliberately no static object:
// at exit the protocol registry it unregisters from may be gone before it.
TransportLibrary* embeddedTransport = nullptr;

// The folder of the module file, wherever the host opened it from.
std::filesystem::path moduleFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&EnsureTransport), &info) || !info.dli_fname)
    return std::filesystem::path();
  return std::filesystem::path(info.dli_fname).parent_path();
}

}  // namespace

void EnsureTransport(const UnicodeString& protocol) {
  const std::string name = protocol.toUtf8();
  if (name == "http" || name == "https") {
    yanuva::transport::AddHttpProtocols();
  } else if (name == kEmbeddedProtocol && !HasAppServerProtocol(name)) {
    embeddedTransport = new TransportLibrary(
        (moduleFolder() / ZIR_EMBEDDED_TRANSPORT_FILE).string(), kEmbeddedProtocol);
  }
}

void ReleaseTransports() noexcept {
  delete embeddedTransport;
  embeddedTransport = nullptr;
}
