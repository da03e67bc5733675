/*
 * Checks dates held as floating-point day counts, with the date in the whole part and the time of
 * day in the fraction. The encoding tests go from parts to number and back and need no format
 * settings. The Colombian tests put those settings in place first, then format values and parse
 * texts; some change separators or formats midway, so the checks that follow depend on those
 * changes. Invalid input is expected to raise EConvertError, and the messages for bad dates are
 * compared word for word.
 */
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/ColombianSettings.h"

namespace {

// Day 0 is 30 December 1899, so 1 January 1900 is 2 and the day before the start is -1. Every row
// is checked in both directions.
TEST(DateEncoding, DaysSince18991230) {
  struct Case {
    int y, m, d;
    double value;
  };
  const Case cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1900, 1, 1, 2},    {1899, 12, 29, -1},
      {2000, 1, 1, 36526}, {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value);
    int y = 0, m = 0, d = 0;
    DecodeDate(c.value, y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
}

TEST(DateEncoding, InvalidArgumentsRaise) {
  // 29 February 1900 is in the list because a year divisible by 100 but not by 400 is no leap
  // year. The others break the month's range, the month's length or the lowest year.
  const int bad[][3] = {{2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1},
                        {2024, 4, 31}, {0, 1, 1},     {1900, 2, 29}};
  for (const auto& b : bad) {
    try {
      EncodeDate(b[0], b[1], b[2]);
      // Reached only if EncodeDate returned instead of raising, so a date wrongly accepted fails
      // the test and is named.
      ADD_FAILURE() << b[0] << "-" << b[1] << "-" << b[2];
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Argumento no válido para codificar fecha"_us);
    }
  }
  // Hour 24, minute 60 and millisecond 1000 are each the first value past their range.
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(TimeEncoding, FractionOfTheDayAndNegativeValues) {
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_DOUBLE_EQ(EncodeTime(18, 0, 0, 0), 0.75);
  int h = 0, n = 0, s = 0, ms = 0;
  // The time is added to a day number above 45,000 and its fraction has no exact binary form, so
  // decoding has to absorb a small error for the 250 milliseconds to come back whole.
  DecodeTime(EncodeDate(2024, 5, 17) + EncodeTime(13, 45, 30, 250), h, n, s, ms);
  EXPECT_EQ((std::array<int, 4>{h, n, s, ms}), (std::array<int, 4>{13, 45, 30, 250}));
  // -1.25 is 1899-12-29 06:00: the fraction counts forward from the date's midnight.
  int y = 0, m = 0, d = 0;
  // The whole part is cut towards zero, giving -1 and so the 29th, and the 0.25 left is 6 hours.
  // Rounding down to -2 would give the 28th at 18:00.
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ((std::array<int, 5>{y, m, d, h, n}), (std::array<int, 5>{1899, 12, 29, 6, 0}));
  // Just below midnight rounds to the next day, not to 24:00.
  DecodeTime(1.0 - 1e-10, h, n, s, ms);
  // The missing 1e-10 of a day is under 9 microseconds, less than half a millisecond. Date and
  // time must round alike: the time becomes 0:00 and the date moves from the 30th to the 31st.
  DecodeDate(1.0 - 1e-10, y, m, d);
  EXPECT_EQ((std::array<int, 3>{d, h, ms}), (std::array<int, 3>{31, 0, 0}));
}

TEST(ColombianDates, FormatTokens) {
  const ColombianSettings colombian;
  const TDateTime v = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 45);
  struct Case {
    const char* format;
    const char* text;
  };
  // Month tokens work in either case, minutes are written n, and zzz pads 45 milliseconds to 045.
  // Text in single or double quotes is copied without being read as tokens.
  const Case cases[] = {
      {"d/MM/yyyy", "5/03/2024"},   {"dd/mm/yy", "05/03/24"},
      {"yyyy-m-d", "2024-3-5"},     {"hh:nn:ss", "07:08:09"},
      {"h:n:s.zzz", "7:8:9.045"},   {"\"Fecha\" dd 'de' mm", "Fecha 05 de 03"},
      {"dd.mm.yyyy", "05.03.2024"}, {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime(UnicodeString::fromUtf8(c.format), v).toUtf8(), c.text) << c.format;
  }
  // The / and : in a format stand for the current separators, so the same signs now print as - and
  // . instead.
  FormatSettings().DateSeparator = u'-';
  FormatSettings().TimeSeparator = u'.';
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", v), u"05-03-2024 07.08");
}

// The formats hold a quoted text of 300 characters and 100 year tokens, so output cut short or a
// piece dropped would show.
TEST(ColombianDates, FormatsLongerThanUsualKeepEveryPiece) {
  const ColombianSettings colombian;
  const TDateTime v = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 45);
  const std::string literal(300, 'x');
  std::string manyTokens, manyTexts;
  for (int i = 0; i < 100; ++i) manyTokens += "yyyy/", manyTexts += "2024/";
  struct Case {
    const char* name;
    std::string format;
    std::string text;
  };
  const Case cases[] = {
      {"LongQuotedText", "dd '" + literal + "' yyyy", "05 " + literal + " 2024"},
      {"ManyTokens", manyTokens, manyTexts},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime(UnicodeString::fromUtf8(c.format), v).toUtf8(), c.text) << c.name;
    // The same format now goes through the settings, which tests the DateTimeToStr path too; the
    // time format is unchanged, so " 07:08:09" follows.
    FormatSettings().ShortDateFormat = UnicodeString::fromUtf8(c.format);
    EXPECT_EQ(DateTimeToStr(v).toUtf8(), c.text + " 07:08:09") << c.name;
  }
}

// A value at midnight prints as a date alone, so its text does not tell an explicit 00:00 from no
// time at all. DateToStr leaves the time out even at noon.
TEST(ColombianDates, DateTimeToStrAddsTimeOnlyWhenPresent) {
  const ColombianSettings colombian;
  const TDateTime day = EncodeDate(2024, 12, 1);
  EXPECT_EQ(DateTimeToStr(day), u"1/12/2024");
  EXPECT_EQ(DateToStr(day + 0.5), u"1/12/2024");
  EXPECT_EQ(DateTimeToStr(day + EncodeTime(14, 5, 0, 0)), u"1/12/2024 14:05:00");
}

TEST(ColombianDates, StrToDateTimeInShortDateOrder) {
  const ColombianSettings colombian;
  struct Case {
    const char* text;
    double value;
  };
  // Two-digit years split between 49 and 50: 49 is read as 2049 and 50 as 1950. Blanks around the
  // text are ignored, and seconds may be left out.
  const Case cases[] = {
      {"5/03/2024", EncodeDate(2024, 3, 5)},
      {"05/3/2024", EncodeDate(2024, 3, 5)},
      {" 31/12/1999 ", EncodeDate(1999, 12, 31)},
      {"1/1/49", EncodeDate(2049, 1, 1)},
      {"1/1/50", EncodeDate(1950, 1, 1)},
      {"5/03/2024 13:45", EncodeDate(2024, 3, 5) + EncodeTime(13, 45, 0, 0)},
      {"5/03/2024 13:45:30", EncodeDate(2024, 3, 5) + EncodeTime(13, 45, 30, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(StrToDateTime(UnicodeString::fromUtf8(c.text)), c.value) << c.text;
  }
  // Rejected are an empty text, impossible dates and hours, missing parts, trailing characters and
  // an hour without minutes.
  for (const char* bad : {"", "31/02/2024", "2024", "5/03", "a/b/c", "5/03/2024 25:00",
                          "5/03/2024x", "5/03/2024 13"}) {
    try {
      StrToDateTime(UnicodeString::fromUtf8(bad));
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      // The message quotes the input exactly as given, even when it is empty.
      EXPECT_EQ(e.Message().toUtf8(), std::string("'") + bad + "' no es una fecha válida");
    }
  }
}

TEST(ColombianDates, StrToDateTimeFollowsAnotherOrder) {
  const ColombianSettings colombian;
  FormatSettings().ShortDateFormat = u"yyyy-MM-dd";
  // The separator is changed together with the format, since the texts to parse and those
  // DateTimeToStr writes both use it.
  FormatSettings().DateSeparator = u'-';
  EXPECT_EQ(StrToDateTime(u"2024-03-05"), EncodeDate(2024, 3, 5));
  // The value is a midnight, so its text is only a date and must parse back to the same number.
  EXPECT_EQ(StrToDateTime(DateTimeToStr(EncodeDate(1987, 11, 23))), EncodeDate(1987, 11, 23));
  FormatSettings().ShortDateFormat = u"MM/dd/yyyy";
  FormatSettings().DateSeparator = u'/';
  // With the month first this is 5 March; the day-first order of the Colombian format would make
  // it 3 May.
  EXPECT_EQ(StrToDateTime(u"03/05/2024"), EncodeDate(2024, 3, 5));
}

}  // namespace
