#pragma once
// The module file's twelve entry points, with C linkage: the only symbols it exports.
// They follow the platform's C calling convention; hosts resolve them with dlsym, and the
// declarations give hosts and tests the exact types.
//
// String forms: BSTR is an OLE string (the caller keeps ownership of arguments); a wide
// text is a NUL-terminated UTF-16 pointer that the module only copies; the two texts of
// CambiarTamanoW point to the first character of counted runtime strings (UnicodeString
// blocks), whose counts are raised for the call and lowered again before it returns.
// A null text stands for the empty text.
//
// Errors reach the caller as exceptions of the runtime's error classes (Exceptions.h),
// whose type information the runtime library exports. Loading creates the module's four
// objects, owned by the application object; what was created before a failure stays alive
// until YOpUnLoadDll frees it.
// Thread rule: call on the user-interface thread only; not reentrant.

#include <cstdint>

#include "module/entry/ModuleExport.h"
#include "platform/rtl/OleString.h"

extern "C" {

// Nine sign-on arguments: task window, protocol, alias, server, user, password, company,
// extra parameters, "VERSION;DATE". Returns the main window's handle. A load while the
// module's objects exist frees them first, as YOpUnLoadDll does.
YOP_EXPORT uint32_t YOpLoadDll(uint32_t tareas, BSTR protocolo, BSTR alias, BSTR servidor,
                               BSTR usuario, BSTR clave, BSTR empresa, BSTR parametros,
                               BSTR cliente);
YOP_EXPORT uint32_t YOpLoadDllW(uint32_t tareas, const char16_t* protocolo, const char16_t* alias,
                                const char16_t* servidor, const char16_t* usuario,
                                const char16_t* clave, const char16_t* empresa,
                                const char16_t* parametros, const char16_t* cliente);
// Frees what exists: dialog, report form, main window (closed first), data module.
YOP_EXPORT void YOpUnLoadDll(void);

// The host's new size for the main window (client width and height); no-op while not loaded.
YOP_EXPORT void CambiarTamano(int32_t a, int32_t b);
// The same with decimal texts; a text that is no 32-bit integer raises EConvertError and
// the window keeps its size. The first text is converted before the second is looked at.
YOP_EXPORT void CambiarTamanoW(const char16_t* a, const char16_t* b);
YOP_EXPORT void CambiarAltura(int32_t h);

// Identity of the server's Net edition; callable at any time. The variable must hold null
// or a valid OLE string, which is released or reused; it receives a new OLE string that
// the caller frees.
YOP_EXPORT void getServerGuidNet(BSTR* result);
YOP_EXPORT void getServerNameNet(BSTR* result);
YOP_EXPORT void getServerPublicT(BSTR* result);
// The variable receives a constant text of the module's image, valid while the module is
// loaded, never freed or changed by the caller. Returns `result`.
YOP_EXPORT const char16_t** getServerGuidNetW(const char16_t** result);
YOP_EXPORT const char16_t** getServerNameNetW(const char16_t** result);
YOP_EXPORT const char16_t** getServerPublicTW(const char16_t** result);
}
