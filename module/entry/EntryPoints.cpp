// The twelve entry points: conversions of the host's string forms, then the module's own
// steps. No entry point catches an exception: errors reach the host as they are.

#include "module/entry/EntryPoints.h"

#include "module/entry/ModuleObjects.h"
#include "module/entry/ServerIdentity.h"
#include "module/entry/SignOn.h"
#include "module/entry/Transports.h"
#include "platform/rtl/StringUtils.h"
#include "platform/rtl/WideText.h"
#include "platform/vcl/Application.h"
#include "suite/base/FormaMaestro.h"
#include "suite/base/SessionGlobals.h"

namespace {

HWND load(const SignOn& signOn) {
  // A host without a QApplication of its own gets one here, before any font, painter or
  // widget of the module's objects is touched; the unload deletes it again.
  App().Initialize();
  // A second load without an unload would clash with the first load's component names and
  // leave two sets of windows: free the earlier objects first.
  if (ModuleObjectsExist()) UnloadModuleObjects();
  StoreSignOn(signOn);
  // The window signs on at its creation when a server is named.
  if (!gStParSrv.isEmpty()) EnsureTransport(gStProtocolo);
  return CreateModuleObjects();
}

void putOle(BSTR* result, const char16_t* text) {
  if (!SysReAllocString(result, text)) throw Exception("Memoria insuficiente"_us);
}

}  // namespace

extern "C" {

uint32_t YOpLoadDll(uint32_t tareas, BSTR protocolo, BSTR alias, BSTR servidor, BSTR usuario,
                    BSTR clave, BSTR empresa, BSTR parametros, BSTR cliente) {
  return load({tareas, FromOle(protocolo), FromOle(alias), FromOle(servidor), FromOle(usuario),
               FromOle(clave), FromOle(empresa), FromOle(parametros), FromOle(cliente)});
}

uint32_t YOpLoadDllW(uint32_t tareas, const char16_t* protocolo, const char16_t* alias,
                     const char16_t* servidor, const char16_t* usuario, const char16_t* clave,
                     const char16_t* empresa, const char16_t* parametros, const char16_t* cliente) {
  return load({tareas, FromWide(protocolo), FromWide(alias), FromWide(servidor), FromWide(usuario),
               FromWide(clave), FromWide(empresa), FromWide(parametros), FromWide(cliente)});
}

void YOpUnLoadDll(void) {
  // What the load made for a host that lacked it goes last, with nothing of the module
  // left, also when a close handler raises: the transport it opened, then the QApplication
  // (and Qt's threads) when the host has none of its own.
  struct ReleaseLast {
    ~ReleaseLast() {
      ReleaseTransports();
      App().Shutdown();
    }
  } releaseLast;
  UnloadModuleObjects();
}

void CambiarTamano(int32_t a, int32_t b) {
  if (FrmFormaMaestro) FrmFormaMaestro->CambiarTamano(a, b);
}

void CambiarTamanoW(const char16_t* a, const char16_t* b) {
  // Each reference is held for the call and given back on return, also on an error.
  const UnicodeString textA = UnicodeString::shareCounted(a);
  const UnicodeString textB = UnicodeString::shareCounted(b);
  const int32_t valueA = StrToInt(textA);
  const int32_t valueB = StrToInt(textB);
  CambiarTamano(valueA, valueB);
}

void CambiarAltura(int32_t h) {
  if (FrmFormaMaestro) FrmFormaMaestro->CambiarAltura(h);
}

void getServerGuidNet(BSTR* result) { putOle(result, server_identity::kServerGUIDNet); }

void getServerNameNet(BSTR* result) { putOle(result, server_identity::kServerNameNet); }

void getServerPublicT(BSTR* result) { putOle(result, server_identity::kPublicKeyToken); }

const char16_t** getServerGuidNetW(const char16_t** result) {
  *result = server_identity::kServerGUIDNet;
  return result;
}

const char16_t** getServerNameNetW(const char16_t** result) {
  *result = server_identity::kServerNameNet;
  return result;
}

const char16_t** getServerPublicTW(const char16_t** result) {
  *result = server_identity::kPublicKeyToken;
  return result;
}
}
