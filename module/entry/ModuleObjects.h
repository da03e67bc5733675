#pragma once
// The module's four main objects and the base-window reference: their creation at load,
// in the order their by-name cross-references need, and their teardown at unload.
// Every reference is null until the first load and after an unload. The objects are owned
// by the Application; these references borrow them, and only UnloadModuleObjects frees
// them. Thread rule: user-interface thread only.

#include "platform/vcl/Handles.h"

class TDtmNmPledu;
class TFrmNmPledu;
class TRptNmPledu;
class TCaptura;
class TfrmFormaMaestro;

extern TDtmNmPledu* DtmNmPledu;
extern TFrmNmPledu* FrmNmPledu;
extern TRptNmPledu* RptNmPledu;
extern TCaptura* Captura;
// The main window again, as the base window the resize entry points reach.
extern TfrmFormaMaestro* FrmFormaMaestro;

// The module's name for the clerk: the Application's Title, which its message boxes carry.
inline constexpr const char16_t* kApplicationTitle = u"Plan Educacional";

// Sets the Application's Title to kApplicationTitle, then creates the data module, the main window,
// the report form and the value-list dialog, in this order, then sets the base-window reference;
// returns the main window's handle, creating its window if needed. An exception from a creation
// leaves the objects made before it alive (and the failing one's reference null) for
// UnloadModuleObjects.
HWND CreateModuleObjects();

// Frees, each only when it exists: the dialog, the report form, the main window (asked to
// close first; its answer is not consulted) and the data module. Leaves every reference
// null, also when a close handler raises (the error then propagates); does nothing when
// nothing exists.
void UnloadModuleObjects();

// Whether any of the four objects exists.
bool ModuleObjectsExist() noexcept;
