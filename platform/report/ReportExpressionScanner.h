#pragma once
// Splits a report text into the parts that print as they stand and the bracketed
// expressions. A "[" opens an expression and the "]" that balances it closes it; inside,
// a quoted string ('...', '' an escaped quote) and a field name in double quotes
// (DataSet."Field") are skipped, so a bracket there opens or closes nothing. A "[" that is
// never closed is text, and the search goes on after it. Outside brackets every character
// is text, quotes included.
// Thread rule: none (a pure function).

#include <vector>

#include "platform/report/ReportExport.h"
#include "platform/rtl/UnicodeString.h"

struct ReportTextPart {
  enum class Kind { Text, Expression };
  Kind kind;
  UnicodeString text;  // an expression's text without its brackets
};

// The parts in order; adjacent text parts are joined, and the empty text gives no part.
YREPORT_EXPORT std::vector<ReportTextPart> SplitReportText(const UnicodeString& text);
