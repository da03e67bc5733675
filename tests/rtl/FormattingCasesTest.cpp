// The texts the runtime gives for dates, times and numbers, as it has always given them:
// the formatting paths may change, these texts may not.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/rtl/DateTimePattern.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ProcessLocale.h"

namespace {

// A TDateTime counts days, so one millisecond is 1/86400000 of a unit. The table uses it to build
// times that fall between two whole milliseconds.
constexpr double kMillisecond = 1.0 / 86400000.0;

// A string that is its block's sole owner and holds a text longer than any case gives, as
// a caller reusing one string for many values has it: the forms that write into a string
// must leave none of it behind.
UnicodeString reusedString() {
  UnicodeString text(u"a text left from the value before, longer than every case");
  text += u'.';
  return text;
}

// One value with the text expected from each path. The colombian and custom texts serve twice: for
// the forms that return a string and for those that write into a reused one.
struct DateTimeCase {
  const char* name;
  TDateTime value;
  const char* colombian;  // DateTimeToStr with the Colombian settings
  const char* blank;      // DateTimeToStr with blank short date and long time formats
  const char* other;      // DateTimeToStr with otherSettings()
  const char* custom;     // FormatDateTime(kCustomFormat) with the Colombian settings
};

// Single letters ask for unpadded parts, y for a two-digit year, and the quoted word is copied as
// it stands. The first of December 2024 at 14:05:09.007 gives "1/12/24 14:5:9.7 de 2024".
constexpr const char16_t* kCustomFormat = u"d/m/y h:n:s.z \"de\" yyyy";

// Formats and separators unlike the Colombian ones: year first, hours unpadded,
// milliseconds shown, "-" and "." put where the formats say "/" and ":".
TFormatSettings otherSettings() {
  // Starting from the Colombian values keeps the number and currency fields filled; only the date
  // and time fields differ.
  TFormatSettings s = ColombianFormatSettings();
  s.ShortDateFormat = u"yyyy/MM/dd";
  s.LongTimeFormat = u"h:nn:ss.zzz";
  s.DateSeparator = u'-';
  s.TimeSeparator = u'.';
  return s;
}

// The time is left out when it is midnight after rounding to a whole millisecond, and a blank
// format still leaves the space between date and time. 36000999.6 ms becomes 36001000, so
// 10:00:01; 86399999.6 ms carries into the next day and shows a date alone. In a negative value
// the fraction still counts forward from midnight: -1.25 is day -1 at 06:00. Adding 9:30 to a
// negative date therefore lands on the next day at 14:30, since 1 - 0.3958 = 0.6042 of a day,
// while subtracting it gives 09:30 on the same day.
const DateTimeCase kDateTimeCases[] = {
    {"DateOnly", EncodeDate(2024, 3, 5), "5/03/2024", "", "2024-03-05", "5/3/24 0:0:0.0 de 2024"},
    {"TimeOnly", EncodeTime(13, 45, 30, 250), "30/12/1899 13:45:30", " ", "1899-12-30 13.45.30.250",
     "30/12/99 13:45:30.250 de 1899"},
    {"DateAndTime", EncodeDate(2024, 12, 1) + EncodeTime(14, 5, 9, 7), "1/12/2024 14:05:09", " ",
     "2024-12-01 14.05.09.007", "1/12/24 14:5:9.7 de 2024"},
    {"Midnight", EncodeDate(2024, 1, 1), "1/01/2024", "", "2024-01-01", "1/1/24 0:0:0.0 de 2024"},
    {"ZeroIsTheEpoch", 0.0, "30/12/1899", "", "1899-12-30", "30/12/99 0:0:0.0 de 1899"},
    {"LeapDay", EncodeDate(2024, 2, 29) + EncodeTime(8, 0, 0, 0), "29/02/2024 08:00:00", " ",
     "2024-02-29 8.00.00.000", "29/2/24 8:0:0.0 de 2024"},
    {"CenturyLeapDay", EncodeDate(2000, 2, 29), "29/02/2000", "", "2000-02-29",
     "29/2/00 0:0:0.0 de 2000"},
    {"YearBelow1000", EncodeDate(999, 7, 4) - EncodeTime(9, 30, 0, 0), "4/07/0999 09:30:00", " ",
     "0999-07-04 9.30.00.000", "4/7/99 9:30:0.0 de 0999"},
    {"NegativeDatePlusFractionMovesForward", EncodeDate(999, 7, 4) + EncodeTime(9, 30, 0, 0),
     "5/07/0999 14:30:00", " ", "0999-07-05 14.30.00.000", "5/7/99 14:30:0.0 de 0999"},
    {"YearBelow100", EncodeDate(50, 6, 15), "15/06/0050", "", "0050-06-15",
     "15/6/50 0:0:0.0 de 0050"},
    {"FirstDay", EncodeDate(1, 1, 1), "1/01/0001", "", "0001-01-01", "1/1/01 0:0:0.0 de 0001"},
    {"LastMoment", EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999), "31/12/9999 23:59:59",
     " ", "9999-12-31 23.59.59.999", "31/12/99 23:59:59.999 de 9999"},
    {"DayBeforeEpoch", -1.0, "29/12/1899", "", "1899-12-29", "29/12/99 0:0:0.0 de 1899"},
    {"NegativeWithTime", -1.25, "29/12/1899 06:00:00", " ", "1899-12-29 6.00.00.000",
     "29/12/99 6:0:0.0 de 1899"},
    {"NegativeLongAgo", EncodeDate(1850, 6, 15) - EncodeTime(18, 30, 15, 500),
     "15/06/1850 18:30:15", " ", "1850-06-15 18.30.15.500", "15/6/50 18:30:15.500 de 1850"},
    {"MsRoundsDown", EncodeDate(2024, 5, 17) + 36000999.4 * kMillisecond, "17/05/2024 10:00:00",
     " ", "2024-05-17 10.00.00.999", "17/5/24 10:0:0.999 de 2024"},
    {"MsRoundsUpToSecond", EncodeDate(2024, 5, 17) + 36000999.6 * kMillisecond,
     "17/05/2024 10:00:01", " ", "2024-05-17 10.00.01.000", "17/5/24 10:0:1.0 de 2024"},
    {"MsRoundsUpToMinute", EncodeDate(2024, 5, 17) + 39599999.6 * kMillisecond,
     "17/05/2024 11:00:00", " ", "2024-05-17 11.00.00.000", "17/5/24 11:0:0.0 de 2024"},
    {"MsRoundsUpToNextDay", EncodeDate(2024, 5, 17) + 86399999.6 * kMillisecond, "18/05/2024", "",
     "2024-05-18", "18/5/24 0:0:0.0 de 2024"},
    {"JustBelowMidnight", EncodeDate(2024, 12, 31) + 1.0 - 1e-10, "1/01/2025", "", "2025-01-01",
     "1/1/25 0:0:0.0 de 2025"},
    {"NegativeRoundsToWholeDay", -1.9999999999, "28/12/1899", "", "1899-12-28",
     "28/12/99 0:0:0.0 de 1899"},
};

class DateTimeText : public testing::TestWithParam<DateTimeCase> {
  const ColombianProcessLocale clerks_;
  const ColombianSettings colombian_;
};

TEST_P(DateTimeText, WithColombianSettings) {
  EXPECT_EQ(DateTimeToStr(GetParam().value).toUtf8(), GetParam().colombian);
}

TEST_P(DateTimeText, WithBlankFormats) {
  // A default-constructed value has blank formats. A date at midnight then gives an empty text,
  // and one with a time gives a single space.
  FormatSettings() = TFormatSettings();
  EXPECT_EQ(DateTimeToStr(GetParam().value).toUtf8(), GetParam().blank);
}

TEST_P(DateTimeText, WithOtherFormatsAndSeparators) {
  FormatSettings() = otherSettings();
  EXPECT_EQ(DateTimeToStr(GetParam().value).toUtf8(), GetParam().other);
}

TEST_P(DateTimeText, ThroughACustomFormat) {
  // This form takes the format as text, while the reused-string test below passes a
  // DateTimePattern built from the same text. Both must give the same result.
  EXPECT_EQ(FormatDateTime(kCustomFormat, GetParam().value).toUtf8(), GetParam().custom);
}

TEST_P(DateTimeText, IntoAReusedString) {
  UnicodeString text = reusedString();
  DateTimeToStr(GetParam().value, text);
  EXPECT_EQ(text.toUtf8(), GetParam().colombian);
  // The first call has replaced the long text, so the string is filled again; otherwise the second
  // form would have little old text to leave behind.
  text = reusedString();
  FormatDateTime(DateTimePattern(kCustomFormat), GetParam().value, text);
  EXPECT_EQ(text.toUtf8(), GetParam().custom);
}

// The case name becomes the end of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeText, testing::ValuesIn(kDateTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two texts differ only in the decimal separator; the digits and the choice between plain and
// exponent form are the same.
struct FloatCase {
  const char* name;
  double value;
  const char* comma;  // FloatToStr with decimal separator ","
  const char* point;  // FloatToStr with decimal separator "."
};

const FloatCase kFloatCases[] = {
    {"Zero", 0.0, "0", "0"},
    {"NegativeZero", -0.0, "0", "0"},
    {"Integer", 123.0, "123", "123"},
    {"NegativeInteger", -123.0, "-123", "-123"},
    {"Tenth", 0.1, "0,1", "0.1"},
    {"Third", 1.0 / 3.0, "0,3333333333333333", "0.3333333333333333"},
    {"NegativeFraction", -2.25, "-2,25", "-2.25"},
    {"PointOnePlusPointTwo", 0.1 + 0.2, "0,30000000000000004", "0.30000000000000004"},
    {"TwoPoint675", 2.675, "2,675", "2.675"},
    {"LargestPlain", 999999999999999.0, "999999999999999", "999999999999999"},
    {"OneE15", 1e15, "1E15", "1E15"},
    {"OneE16", 1e16, "1E16", "1E16"},
    {"FifteenIntegerDigitsAndAFraction", 123456789012345.6, "123456789012345,6",
     "123456789012345.6"},
    {"OneEMinus5", 1e-5, "0,00001", "0.00001"},
    {"OneEMinus4", 1e-4, "0,0001", "0.0001"},
    {"BelowOneEMinus5", 9.99e-6, "9,99E-6", "9.99E-6"},
    {"EighteenDigits", 123456789012345678.0, "1,2345678901234568E17", "1.2345678901234568E17"},
    {"MaxDouble", std::numeric_limits<double>::max(), "1,7976931348623157E308",
     "1.7976931348623157E308"},
    {"LowestDouble", std::numeric_limits<double>::lowest(), "-1,7976931348623157E308",
     "-1.7976931348623157E308"},
    {"MinNormal", std::numeric_limits<double>::min(), "2,2250738585072014E-308",
     "2.2250738585072014E-308"},
    {"MinDenormal", std::numeric_limits<double>::denorm_min(), "5E-324", "5E-324"},
    {"NegativeSmall", -2.5e-7, "-2,5E-7", "-2.5E-7"},
    {"NegativeLarge", -1.5e20, "-1,5E20", "-1.5E20"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
    {"NegativeNaN", -std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
    {"Infinity", std::numeric_limits<double>::infinity(), "INF", "INF"},
    {"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-INF", "-INF"},
    {"Money", 1500000.5, "1500000,5", "1500000.5"},
    {"OneE100", 1e100, "1E100", "1E100"},
    {"OneEMinus100", 1e-100, "1E-100", "1E-100"},
    {"NegativeTenth", -0.1, "-0,1", "-0.1"},
    {"TenMillion", 10000000.0, "10000000", "10000000"},
};

class FloatText : public testing::TestWithParam<FloatCase> {
  const ColombianProcessLocale clerks_;
  const ColombianSettings colombian_;
};

TEST_P(FloatText, WithDecimalComma) {
  EXPECT_EQ(FloatToStr(GetParam().value).toUtf8(), GetParam().comma);
}

TEST_P(FloatText, WithDecimalPoint) {
  // The separator is changed after the fixture is built, so FloatToStr has to read it at the time
  // of the call.
  FormatSettings().DecimalSeparator = u'.';
  EXPECT_EQ(FloatToStr(GetParam().value).toUtf8(), GetParam().point);
}

TEST_P(FloatText, IntoAReusedString) {
  UnicodeString text = reusedString();
  // Short results such as "0" show best whether the old text is gone, because nearly all of it
  // would remain if the length were not reset.
  FloatToStr(GetParam().value, text);
  EXPECT_EQ(text.toUtf8(), GetParam().comma);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatText, testing::ValuesIn(kFloatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntegerText, WholeRangeOf64Bits) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // The lowest value has no positive counterpart in 64 bits: 9223372036854775808 is one above the
  // maximum. A conversion that simply negated the number would overflow there. The values around
  // 2147483647 catch a path that narrows to 32 bits.
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {2147483647, "2147483647"},
      {-2147483648LL, "-2147483648"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntToStr(c.value).toUtf8(), c.text) << c.value;
    UnicodeString text = reusedString();
    // The form that writes into a string must give the same text as the one that returns it, for
    // every value in the table.
    IntToStr(c.value, text);
    EXPECT_EQ(text.toUtf8(), c.text) << c.value << " into a reused string";
  }
}

}  // namespace
