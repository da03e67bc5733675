#pragma once
// ModuleLibrary: one module file opened with dlopen and its twelve entry points resolved.
// The library is closed when the object goes away; the owner calls YOpUnLoadDll first, so
// that no window or object of the module outlives its code.
// Thread rule: user-interface thread only.

#include <string>

#include "module/entry/EntryPoints.h"

class ModuleLibrary {
 public:
  // Raises Exception "No se puede cargar el módulo <path>: <reason>" when the file does not
  // load, and "El módulo <path> no exporta <name>" when an entry point is missing.
  explicit ModuleLibrary(const std::string& path);
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  decltype(&YOpLoadDll) loadOle = nullptr;
  decltype(&YOpLoadDllW) loadWide = nullptr;
  decltype(&YOpUnLoadDll) unload = nullptr;
  decltype(&CambiarTamano) cambiarTamano = nullptr;
  decltype(&CambiarTamanoW) cambiarTamanoW = nullptr;
  decltype(&CambiarAltura) cambiarAltura = nullptr;
  decltype(&getServerGuidNet) serverGuidNet = nullptr;
  decltype(&getServerNameNet) serverNameNet = nullptr;
  decltype(&getServerPublicT) serverPublicT = nullptr;
  decltype(&getServerGuidNetW) serverGuidNetW = nullptr;
  decltype(&getServerNameNetW) serverNameNetW = nullptr;
  decltype(&getServerPublicTW) serverPublicTW = nullptr;

 private:
  template <class F>
  void resolve(F& function, const char* name);

  std::string path_;
  void* handle_ = nullptr;
};
