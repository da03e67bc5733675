// A stand-in module: writes session globals and is unloaded again, as the module is.
#include "suite/base/SessionGlobals.h"

extern "C" __attribute__((visibility("default"))) void ProbeWrite(const char16_t* user) {
  gStParUsu = user;
  gByParametro = 3;
  NewSessionParams()->Add(u"AND COD_EMPR = 1");
}
