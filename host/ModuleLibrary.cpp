/*
 * Opens a shared library, fills a set of typed function pointers from its symbols and closes it
 * again on destruction. Construction is all or nothing: a failed open or one missing symbol ends
 * in an exception, so a finished object holds no null entry point. The pointers may be called only
 * while the object lives.
 */
#include "host/ModuleLibrary.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QEvent>

#include "platform/rtl/Exceptions.h"

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
  // RTLD_NOW makes undefined functions fail here instead of at their first call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    throw Exception(
        UnicodeString::fromUtf8("No se puede cargar el módulo " + path + ": " + dlerror()));
  }
  try {
    resolve(loadOle, "YOpLoadDll");
    resolve(loadWide, "YOpLoadDllW");
    resolve(unload, "YOpUnLoadDll");
    resolve(cambiarTamano, "CambiarTamano");
    resolve(cambiarTamanoW, "CambiarTamanoW");
    resolve(cambiarAltura, "CambiarAltura");
    resolve(serverGuidNet, "getServerGuidNet");
    resolve(serverNameNet, "getServerNameNet");
    resolve(serverPublicT, "getServerPublicT");
    resolve(serverGuidNetW, "getServerGuidNetW");
    resolve(serverNameNetW, "getServerNameNetW");
    resolve(serverPublicTW, "getServerPublicTW");
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the handle is closed here.
    dlclose(handle_);
    throw;
  }
}

ModuleLibrary::~ModuleLibrary() {
  // Objects of the module may still wait for deferred deletion: run it while their code
  // is mapped.
  if (QCoreApplication::instance())
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dlclose(handle_);
}

template <class F>
void ModuleLibrary::resolve(F& function, const char* name) {
  function = reinterpret_cast<F>(dlsym(handle_, name));
  if (!function) {
    throw Exception(UnicodeString::fromUtf8("El módulo " + path_ + " no exporta " + name));
  }
}
