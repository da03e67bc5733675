#pragma once
// The suite's session globals. They live in the base library, not in the module, so they
// keep their values when the module is unloaded and loaded again. Filled by the module's
// load entry points (sign-on data, server identity), by the main window at creation
// (program identity) and by the base window and the company switch (user data).
// Thread rule: user-interface thread only.

#include <cstdint>

#include "platform/rtl/StringList.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/Handles.h"
#include "suite/base/BaseExport.h"

// Filled by the load entry points.
extern YBASE_EXPORT HWND gHandleTareas;          // the host's task window
extern YBASE_EXPORT UnicodeString gStProtocolo;  // argument 2
extern YBASE_EXPORT UnicodeString gStAliasCnx;   // argument 3
extern YBASE_EXPORT UnicodeString gStParSrv;     // argument 4
extern YBASE_EXPORT UnicodeString gStParUsu;     // argument 5
extern YBASE_EXPORT UnicodeString gStParPas;     // argument 6: a secret, never shown or logged
extern YBASE_EXPORT UnicodeString gStParEmp;     // argument 7
extern YBASE_EXPORT UnicodeString gStParHpv;     // argument 8, rewritten by SepararParametros
extern YBASE_EXPORT UnicodeString gStVersionCliente;
extern YBASE_EXPORT UnicodeString gStFechaCliente;
extern YBASE_EXPORT UnicodeString gStServerGUID;
extern YBASE_EXPORT UnicodeString gStServerName;
extern YBASE_EXPORT UnicodeString gStServerGUIDNet;
extern YBASE_EXPORT UnicodeString gStServerNameNet;
extern YBASE_EXPORT UnicodeString gStPublicKeyToken;
// Created by SepararParametros on every call; an earlier list is neither freed nor reused
// by it. Owned by the base library, which frees the last one at process exit.
extern YBASE_EXPORT TStringList* gSlParams;
// Whether this load parsed its extra-parameter text into gSlParams (and gStParHpv): a
// blank text keeps an earlier load's list, which is then not this session's to use.
extern YBASE_EXPORT bool gBoParamsCarga;
// Makes a new empty list the current gSlParams and returns it (never null). The earlier
// lists stay valid until process exit, when the base library frees them all with the
// current one.
YBASE_EXPORT TStringList* NewSessionParams();

// Filled by the main window before the base creation handler.
extern YBASE_EXPORT UnicodeString gStNombProg;  // held as an OLE string on the original platform
extern YBASE_EXPORT uint8_t gByParametro;
extern YBASE_EXPORT UnicodeString gStCampoLlave;

// Filled by the base window at creation and by the company switch.
extern YBASE_EXPORT UnicodeString gStCodiUsua;
extern YBASE_EXPORT UnicodeString gStPassUsua;  // a secret, never shown or logged
extern YBASE_EXPORT UnicodeString gStCodiEmpr;
extern YBASE_EXPORT UnicodeString gStTipoUsuario;
