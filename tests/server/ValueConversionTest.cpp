// Stored UTF-8 text becomes code page 1252 text on its way into a variant: ASCII and the
// Latin-1 letters byte for byte, the code page's other characters by its table, and
// anything the code page lacks as "?".

#include "server/ValueConversion.h"

#include <gtest/gtest.h>

namespace zuvararu {

namespace {

struct Case {
  const char* label;
  std::string utf8;
  std::string cp1252;
};

const Case kCases[] = {
    {"plain ASCII", "PEREZ GOMEZ", "PEREZ GOMEZ"},
    {"empty", "", ""},
    {"Spanish letters", "Peña Núñez",
     "Pe\xF1"
     "a N\xFA\xF1"
     "ez"},
    {"first and last Latin-1 letters", "\u00A0\u00BF\u00C0\u00FF", "\xA0\xBF\xC0\xFF"},
    {"euro sign from the code page's table", "\u20AC 10", "\x80 10"},
    {"a letter after a table character", "\u20AC Ñ", "\x80 \xD1"},
    {"a table character after a letter", "Ñ \u2014", "\xD1 \x97"},
    {"a control character of the 0x80 row", "a\u0081b",
     "a\x81"
     "b"},
    {"a character outside the code page", "\u03A9 y ñ", "? y \xF1"},
};

TEST(ValueConversion, StoredTextBecomesCodePage1252Text) {
  for (const Case& c : kCases) {
    const Variant v = ToVariant(SqlValue(c.utf8), TFieldType::ftString, "NOM_EMPL");
    ASSERT_EQ(v.type(), VarType::AnsiText) << c.label;
    EXPECT_EQ(v.toAnsi().bytes(), c.cp1252) << c.label;
  }
}

}  // namespace

}  // namespace zuvararu
