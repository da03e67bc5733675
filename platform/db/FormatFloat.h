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
// FloatFormat is a picture read once into its sections, so that many values are written
// with it without reading the picture again (a field keeps one for its DisplayFormat).
// Thread rule: reads the process's format settings; user-interface thread. A FloatFormat
// does not change once made.

#include <optional>
#include <string>

#include "platform/db/DbExport.h"
#include "platform/rtl/UnicodeString.h"

YDB_EXPORT UnicodeString FormatFloat(const UnicodeString& format, double value);

class YDB_EXPORT FloatFormat {
 public:
  explicit FloatFormat(const UnicodeString& format);

  // The picture this was read from; it shares the caller's block, never copies it.
  const UnicodeString& format() const noexcept { return format_; }
  // Writes FormatFloat(format(), value) into `text` through UnicodeString::assign, which
  // keeps the block of a string that is its sole owner.
  void write(double value, UnicodeString& text) const;

  // One section, split into literal text around the digit placeholders.
  struct Section {
    std::u16string prefix;
    std::u16string suffix;
    int minInteger = 0;   // '0' placeholders from the first '0' before the point
    int minDecimals = 0;  // '0' after the point
    int maxDecimals = 0;  // '0' and '#' after the point
    bool grouping = false;
    bool hasDigits = false;
  };

 private:
  UnicodeString format_;
  Section positive_;
  std::optional<Section> negative_;  // a second section that is not empty
  std::optional<Section> zero_;      // a third section that is not empty
};
