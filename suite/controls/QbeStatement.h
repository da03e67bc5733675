#pragma once
// The statement a query-by-example condition narrows: `statement` with `condition` added
// to its WHERE clause. When the statement has a WHERE of its own (outside quotes,
// comments and parentheses), its conditions are kept together:
//   "... WHERE <own>"  becomes  "... WHERE (<own>) AND (<condition>)"
// and otherwise the condition becomes its WHERE. A closing part of the statement (GROUP
// BY, HAVING, WINDOW, ORDER BY, LIMIT, OFFSET, FETCH, FOR, UNION, INTERSECT, EXCEPT, or a
// final ";") stays after the condition; in a union the condition narrows the first part.
// An empty condition leaves the statement as it is.
// Thread rule: pure function.

#include "platform/rtl/UnicodeString.h"
#include "suite/controls/ControlsExport.h"

YCONTROLS_EXPORT UnicodeString AddQbeCondition(const UnicodeString& statement,
                                               const UnicodeString& condition);
