#pragma once
// Private to the controls library: the query-by-example button's modal criteria dialog.
// One row per criterion: the field's label, the operators that apply to its type and the
// value. Aceptar checks the entries (TYQbeCriteria::buildCondition): a refused entry is
// shown through Application->HandleException and the dialog stays open with every entry.
// Widgets carry object names for tests: the dialog "QbeCriteriaDialog", per field
// "operador_<FIELD>" and "valor_<FIELD>", the buttons "aceptar" and "cancelar".
// Thread rule: user-interface thread only.

#include "suite/controls/YQbeCriteria.h"

// True, with `criteria` holding the entries, when accepted; false, with `criteria` as it
// was, when cancelled.
bool RunQbeCriteriaDialog(TYQbeCriteria& criteria);
