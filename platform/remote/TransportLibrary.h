#pragma once
// TransportLibrary: a shared library that adds a protocol to CreateAppServer when it is
// opened at run time, in a process that does not link it (the module in a host that knows
// only the module's entry points). The library defines the C entry point below, which
// registers its protocol; closing it removes the protocol again before the code goes.
// Thread rule: user-interface thread only.

#include <string>

#include "platform/remote/RemoteExport.h"

// The entry point every transport library defines: registers the library's protocols.
extern "C" __attribute__((visibility("default"))) void yanuva_register_transport(void);
inline constexpr char kTransportEntryPoint[] = "yanuva_register_transport";

class YREMOTE_EXPORT TransportLibrary {
 public:
  // Opens the library at `path` and calls its entry point, which must register `protocol`.
  // Raises EDatabaseError "No se puede cargar el transporte del protocolo <protocol>
  // (<path>): <reason>" when the file does not load, lacks the entry point or registers
  // no such protocol; nothing stays open then.
  TransportLibrary(const std::string& path, const std::string& protocol);
  // Unregisters the protocol and closes the library. Requires: no server made through the
  // protocol is still alive.
  ~TransportLibrary();
  TransportLibrary(const TransportLibrary&) = delete;
  TransportLibrary& operator=(const TransportLibrary&) = delete;

 private:
  std::string protocol_;
  void* handle_ = nullptr;
};
