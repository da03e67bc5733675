#pragma once
// Numeric display pictures, as field display formats use them:
//   0  a required digit          #  an optional digit
//   .  where the decimal separator goes (the process's DecimalSeparator)
//   ,  anywhere among the integer placeholders: thousands grouping (ThousandSeparator)
//   '...' or "..."  literal text; any other character stands as it is
//   ;  separates sections: positive;negative;zero (a negative section shows no sign)
// Literal text goes before or after the digits. The value is rounded (half away from
// zero, on its 15-digit decimal form: 2.675 with "0.00" gives 2,68) to the number of
// decimal placeholders; optional decimals that are zero are left out, and the
// separator with them when no decimal remains. Examples with "," and ".": "000" gives
// 7 -> "007" and 1234 -> "1234"; "$###,##0.00" gives 1234567.5 -> "$1.234.567,50";
// "###" gives 0 -> "". An empty format gives the shortest text (FloatToStr).
// Thread rule: reads the process's format settings; user-interface thread.

#include "platform/db/DbExport.h"
#include "platform/rtl/UnicodeString.h"

YDB_EXPORT UnicodeString FormatFloat(const UnicodeString& format, double value);
