#pragma once
// The value-list request: EjecutarLupa hands a look-up button's request to
// CapturarValores, which fills the dialog Captura, shows it modally and reports whether a
// row was accepted; and the state the request shares with the dialog's handlers.
// Thread rule: user-interface thread only; the state below is touched from that thread.

#include "platform/db/TDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/rtl/StringList.h"
#include "suite/controls/YPField.h"

// Set when the dialog was closed by a double-click on a row; cleared by every request.
extern bool gBoDobleClic;
// The titles of the request being shown (the button's own list), borrowed; null outside
// a request.
extern const TStringList* gSlTitulos;
// The button of the request being shown, borrowed; null outside a request from a button.
extern TYPField* gPFieldActual;
// The search text as it was before the last key press or search by value.
extern UnicodeString gStBusqueda;

// Runs the request of `button` (its Tag zero: list every row at once; else ask for
// criteria first) and returns CapturarValores' result.
// Requires: the dialog "Captura" exists; raises Exception otherwise.
bool EjecutarLupa(TYPField& button);

// Opens the dialog on `sql` (columns only first), shows it modally, and returns true when
// a row was accepted. `values` is replaced by the chosen values when the accept took at
// least one; otherwise it is left as it was. `target` (may be null) receives the row in
// the fields `destinations` names. Errors of the server or the query when the columns are
// opened reach the caller, and the dialog is not shown; when the rows are listed as the
// dialog shows, the dialog is closed first and the request ends as a cancel leaves it
// (`values` and the target untouched, the focus back where it was) before the error
// reaches the caller.
// Requires: the dialog "Captura" exists; raises Exception otherwise.
bool CapturarValores(TRemoteConnection* connection, TDataSet* target, const TStringList& sql,
                     const TStringList& variables, const TStringList& destinations,
                     TStringList& values, const TStringList& titles, const UnicodeString& caption);
