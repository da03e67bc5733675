#pragma once
// The statement the base window opens its form's dataset with for a company: the
// statement the dataset had when the window was created, confined to the company through
// the key field, then narrowed by what this load's extra parameters ask for:
//  - the kept-apart AND item of the host's text ("AND COD_CONC = 500"), SQL the host
//    writes by design. It is appended as "AND (<condition>)", so that it can narrow the
//    company's records but never widen them; an item whose parentheses do not pair up
//    outside quotes, or that holds ";" or a comment, is refused. The server then checks it
//    like every client statement.
//  - items "FIELD=VALUE" of the parameter list that name a data field of the dataset:
//    each becomes "AND FIELD = :PFILTROn" with the value converted to the field's type and
//    bound, never written into the text. Other items are left to whoever reads the list.
// Thread rule: user-interface thread only.

#include <utility>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/rtl/StringList.h"
#include "suite/base/BaseExport.h"
#include "suite/base/SessionGlobals.h"

struct FormStatement {
  UnicodeString text;
  std::vector<std::pair<UnicodeString, Variant>> params;  // name, typed value
};

// `andItem` and `items` are null when this load brought no extra parameters. Raises
// Exception "Filtro de parámetros no válido: <item>" for an AND item or a FIELD=VALUE item
// it cannot take (a value that does not convert to the field's type).
YBASE_EXPORT FormStatement BuildFormStatement(const UnicodeString& base,
                                              const UnicodeString& keyField, int32_t company,
                                              const UnicodeString* andItem,
                                              const TStringList* items, const TDataSet& dataSet);
