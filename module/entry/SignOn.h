#pragma once
// The sign-on data of one load, as the host passed it, and its storage in the session
// globals. Thread rule: user-interface thread only.

#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/Handles.h"

// The nine load arguments in the host's order; null texts have become empty ones.
struct SignOn {
  HWND tareas = 0;
  UnicodeString protocolo;
  UnicodeString alias;
  UnicodeString servidor;
  UnicodeString usuario;
  UnicodeString clave;  // a secret: stored for the base library, never shown or logged
  UnicodeString empresa;
  UnicodeString parametros;
  UnicodeString cliente;  // "VERSION;DATE"
};

// Fills the session globals from `signOn`, in the fixed order: the task window (also the
// Application's handle, before any window exists), the texts, the split of the extra
// parameters when they are not blank, the protocol, the server identity, and the client
// version and date.
void StoreSignOn(const SignOn& signOn);
