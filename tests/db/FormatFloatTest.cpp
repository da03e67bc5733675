#include "platform/db/FormatFloat.h"

#include <gtest/gtest.h>

#include "DbTestSupport.h"

namespace {

struct PictureCase {
  const char* format;
  double value;
  const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<PictureCase> {
  ColombianSettings settings_;
};

TEST_P(FormatFloatTest, ShowsThePicture) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(FormatFloat(UnicodeString::fromUtf8(c.format), c.value).toUtf8(), c.expected)
      << c.format << " with " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatFloatTest,
    ::testing::Values(PictureCase{"000", 7, "007"}, PictureCase{"000", 1234, "1234"},
                      PictureCase{"000", 0, "000"}, PictureCase{"000", 6.6, "007"},
                      PictureCase{"$###,##0.00", 1234567.5, "$1.234.567,50"},
                      PictureCase{"$###,##0.00", 0, "$0,00"},
                      PictureCase{"$###,##0.00", 999.999, "$1.000,00"},
                      PictureCase{"$###,##0.00", -1234.5, "-$1.234,50"},
                      PictureCase{"$###,##0.00", -0.001, "$0,00"}, PictureCase{"#,##0", 999, "999"},
                      PictureCase{"#,##0", 1000, "1.000"}, PictureCase{"###", 0, ""},
                      PictureCase{"0.##", 2.5, "2,5"}, PictureCase{"0.##", 2, "2"},
                      PictureCase{"0.0#", 2.125, "2,13"}, PictureCase{"0.00", 2.675, "2,68"},
                      PictureCase{"0;(0)", -5, "(5)"}, PictureCase{"0;(0);'cero'", 0, "cero"},
                      PictureCase{"'Nº' 000", 5, "Nº 005"}, PictureCase{"0 %", 15, "15 %"},
                      PictureCase{"", 1.5, "1,5"}));

}  // namespace
