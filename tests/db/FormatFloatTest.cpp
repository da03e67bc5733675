#include "platform/db/FormatFloat.h"

#include <gtest/gtest.h>

#include "tests/support/ColombianSettings.h"
#include "tests/support/ProcessLocale.h"

namespace {

struct PictureCase {
  const char* name;
  const char* format;
  double value;
  const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<PictureCase> {
  ColombianProcessLocale clerks_;
  // gtest builds a new fixture for each row, so this object is constructed before the test body
  // runs and destroyed after it.
  ColombianSettings settings_;
};

TEST_P(FormatFloatTest, ShowsThePicture) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(FormatFloat(UnicodeString::fromUtf8(c.format), c.value).toUtf8(), c.expected)
      << c.format << " with " << c.value;
}

// Rounding works on the decimal value: 2.675 is stored as a double slightly below 2.675, yet must
// give "2,68". The sign is decided after rounding, so -0.001 under two decimals becomes "$0,00"
// without a minus.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatFloatTest,
    ::testing::Values(PictureCase{"ThreeDigits", "000", 7, "007"},
                      PictureCase{"MoreDigitsThanZeros", "000", 1234, "1234"},
                      PictureCase{"ZeroAsZeros", "000", 0, "000"},
                      PictureCase{"RoundedToWhole", "000", 6.6, "007"},
                      PictureCase{"MoneyWithThousands", "$###,##0.00", 1234567.5, "$1.234.567,50"},
                      PictureCase{"MoneyZero", "$###,##0.00", 0, "$0,00"},
                      PictureCase{"MoneyRoundedUp", "$###,##0.00", 999.999, "$1.000,00"},
                      PictureCase{"MoneyNegative", "$###,##0.00", -1234.5, "-$1.234,50"},
                      PictureCase{"MoneyTinyNegativeIsZero", "$###,##0.00", -0.001, "$0,00"},
                      PictureCase{"BelowAThousand", "#,##0", 999, "999"},
                      PictureCase{"AThousand", "#,##0", 1000, "1.000"},
                      PictureCase{"OptionalDigitsOfZero", "###", 0, ""},
                      PictureCase{"OptionalDecimalsOne", "0.##", 2.5, "2,5"},
                      PictureCase{"OptionalDecimalsNone", "0.##", 2, "2"},
                      PictureCase{"HalfUpOnSecondDecimal", "0.0#", 2.125, "2,13"},
                      PictureCase{"HalfUpOnBinaryEdge", "0.00", 2.675, "2,68"},
                      PictureCase{"NegativeSection", "0;(0)", -5, "(5)"},
                      PictureCase{"ZeroSection", "0;(0);'cero'", 0, "cero"},
                      PictureCase{"QuotedPrefix", "'Nº' 000", 5, "Nº 005"},
                      PictureCase{"PercentSign", "0 %", 15, "15 %"},
                      PictureCase{"EmptyPicture", "", 1.5, "1,5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
