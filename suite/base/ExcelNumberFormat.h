#pragma once
// The spreadsheet number format that shows a number as a field's DisplayFormat does (the
// pictures of FormatFloat.h), for the export to Excel.
//
// A picture maps when it is one section of literal text, digit placeholders and literal
// text: required digits stay "0", grouping becomes "#,##0" (or as many zeros as the
// picture requires), the decimals keep their "0" and "#", and literal text is quoted
// where a spreadsheet would read it as a code ("%", letters). Examples:
// "$###,##0.00" -> "$#,##0.00", "000" -> "000", "0.00 %" -> "0.00 \"%\"".
// Anything else (sections, literal text among the digits, no digit placeholder, an empty
// picture) maps to the general format, returned as the empty text: not an error.
// Thread rule: pure function.

#include <string>

#include "platform/rtl/UnicodeString.h"
#include "suite/base/BaseExport.h"
#include "suite/base/SessionGlobals.h"

// UTF-8, as the spreadsheet writer takes it.
YBASE_EXPORT std::string ExcelNumberFormat(const UnicodeString& displayFormat);
