// Stored UTF-8 text becomes code page 1252 text on its way into a variant: ASCII and the
// Latin-1 letters byte for byte, the code page's other characters by its table, and
// anything the code page lacks as "?". A stored timestamp becomes the date of its parts,
// whether written in the back-ends' fixed layout or otherwise.

#include "server/ValueConversion.h"

#include <gtest/gtest.h>

#include "platform/rtl/DateUtils.h"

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

struct TimestampCase {
  const char* label;
  std::string text;
  int parts[7];  // year, month, day, hour, minute, second, millisecond
};

const TimestampCase kTimestampCases[] = {
    {"the fixed layout", "2024-02-29 13:45:10.250", {2024, 2, 29, 13, 45, 10, 250}},
    {"the fixed layout without milliseconds", "2024-02-29 13:45:10", {2024, 2, 29, 13, 45, 10, 0}},
    {"day 0", "1899-12-30 00:00:00.000", {1899, 12, 30, 0, 0, 0, 0}},
    {"the last millisecond", "9999-12-31 23:59:59.999", {9999, 12, 31, 23, 59, 59, 999}},
    {"the first day of the year 1", "0001-01-01 00:00:00.000", {1, 1, 1, 0, 0, 0, 0}},
    {"parts without leading zeros", "2024-2-9 3:45:10", {2024, 2, 9, 3, 45, 10, 0}},
    {"two digits of milliseconds", "2024-02-29 13:45:10.25", {2024, 2, 29, 13, 45, 10, 25}},
    {"a letter among the digits ends the reading",
     "2024-02-29 13:45:1x.250",
     {2024, 2, 29, 13, 45, 1, 0}},
    {"a comma before the milliseconds ends the reading",
     "2024-02-29 13:45:10,250",
     {2024, 2, 29, 13, 45, 10, 0}},
    {"a colon for the date's dash ends the reading",
     "2024-02:29 13:45:10.250",
     {2024, 2, 0, 0, 0, 0, 0}},
};

TEST(ValueConversion, AStoredTimestampIsTheDateOfItsParts) {
  for (const TimestampCase& c : kTimestampCases) {
    const auto [y, mo, d, h, mi, s, ms] = c.parts;
    // Day 0 of a month is the last day of the month before.
    const TDateTime expected =
        (d == 0 ? EncodeDate(y, mo, 1) - 1 : EncodeDate(y, mo, d)) + EncodeTime(h, mi, s, ms);
    EXPECT_DOUBLE_EQ(TimestampValue(c.text), expected) << c.label;
  }
}

}  // namespace

}  // namespace zuvararu
