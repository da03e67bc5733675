#include "platform/remote/TransportLibrary.h"

#include <dlfcn.h>

#include "platform/remote/AppServer.h"
#include "platform/remote/RemoteTexts.h"

namespace {

[[noreturn]] void refuse(const std::string& protocol, const std::string& path,
                         const std::string& reason) {
  throw EDatabaseError(UnicodeString::fromUtf8(yanuva::transport::remote_text::kTransportNotLoaded +
                                               protocol + " (" + path + "): " + reason));
}

}  // namespace

TransportLibrary::TransportLibrary(const std::string& path, const std::string& protocol)
    : protocol_(protocol), handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) refuse(protocol, path, dlerror());
  auto* entry =
      reinterpret_cast<decltype(&yanuva_register_transport)>(dlsym(handle_, kTransportEntryPoint));
  if (!entry) {
    dlclose(handle_);
    refuse(
        protocol, path,
        yanuva::transport::remote_text::kTransportWithoutEntry + std::string(kTransportEntryPoint));
  }
  entry();
  if (!HasAppServerProtocol(protocol)) {
    dlclose(handle_);
    refuse(protocol, path, yanuva::transport::remote_text::kTransportWithoutProtocol);
  }
}

TransportLibrary::~TransportLibrary() {
  UnregisterAppServerProtocol(protocol_);
  dlclose(handle_);
}
