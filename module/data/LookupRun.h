#pragma once
// The look-up run that the field rules, the derived fields and the plan numbering share:
// close the look-up dataset, give its parameters their values, open it (one request to
// the application server) and tell whether a row came back. The dataset stays open with
// its result until its next run. Server and connection errors propagate.
// Thread rule: user-interface thread only.

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/rtl/Variant.h"
#include "suite/controls/SClientDataSet.h"

using NamedValue = std::pair<std::u16string_view, Variant>;

// Parameters by name; raises "Parámetro '<name>' no encontrado" for an unknown one.
bool LookupRun(SClientDataSet& dataSet, std::initializer_list<NamedValue> values);
// Parameters by position in the dataset's parameter list.
bool LookupRunByPosition(SClientDataSet& dataSet, std::initializer_list<Variant> values);

// The current company code, the application's Tag, as a 32-bit integer variant.
Variant CurrentCompanyValue();
