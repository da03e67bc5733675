// Field display pictures and the spreadsheet formats that show numbers the same way.
#include "suite/base/ExcelNumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
  const char* name;
  const char16_t* displayFormat;
  const char* excel;  // "" is the general format
};

// A picture with no exact counterpart gives the general format rather than a near one, which could
// show a number wrongly.
TEST(ExcelNumberFormatTest, SimplePicturesMapAndTheRestIsGeneral) {
  // A comma among the integer digits turns on grouping by thousands wherever it stands: "#,00000"
  // has five required digits and becomes "00,000". Surplus optional digits are dropped, so "###"
  // becomes "#". A point with no decimals after it is dropped as well. Literals go in double
  // quotes where needed, which is why one containing a double quote is not mapped.
  const FormatCase cases[] = {
      {"currency with grouping", u"$###,##0.00", "$#,##0.00"},
      {"required digits", u"000", "000"},
      {"one required digit", u"0", "0"},
      {"optional digits only", u"###", "#"},
      {"grouping", u"#,##0", "#,##0"},
      {"grouping without a required digit", u"#,###", "#,###"},
      {"grouping with more required digits than a group", u"#,00000", "00,000"},
      {"optional decimals", u"0.0#", "0.0#"},
      {"point without decimals", u"0.", "0"},
      {"plain literal text", u"(0.00)", "(0.00)"},
      {"literal that is a code is quoted", u"0.00 %", "0.00 \"%\""},
      {"quoted literal text", u"'Bs' #,##0", "\"Bs\" #,##0"},
      {"non-ASCII literal", u"#,##0 €", "#,##0 \"€\""},
      {"empty picture", u"", ""},
      {"sections", u"#,##0;(#,##0)", ""},
      {"literal among the digits", u"00-00", ""},
      {"no digit placeholder", u"N/A", ""},
      {"unterminated quote", u"0 'kg", ""},
      {"double quote inside literal text", u"0 '\"'", ""},
      {"two points", u"0.0.0", ""},
      {"grouping among the decimals", u"0.0,0", ""},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExcelNumberFormat(UnicodeString(c.displayFormat)), c.excel);
  }
}

}  // namespace
