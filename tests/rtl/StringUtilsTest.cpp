#include "platform/rtl/StringUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ProcessLocale.h"

namespace {

TEST(Trimming, RemovesCodesUpTo32Only) {
  struct Case {
    std::u16string in, both, left, right;
  };
  // Tabs, line breaks and the control code 1 are trimmed like spaces. The no-break space has code
  // 160, above the limit of 32, so it stays.
  const Case cases[] = {
      {u"", u"", u"", u""},
      {u"   ", u"", u"", u""},
      {u" \t\r\na b\x01 ", u"a b", u"a b\x01 ", u" \t\r\na b"},
      {u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0",
       u"\u00A0x\u00A0"},  // no-break space stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trim(UnicodeString(c.in)).view(), c.both);
    EXPECT_EQ(TrimLeft(UnicodeString(c.in)).view(), c.left);
    EXPECT_EQ(TrimRight(UnicodeString(c.in)).view(), c.right);
  }
}

TEST(LetterCase, OnlyAToZChange) {
  // The letters ñ and ú keep their case in both directions, so SameText treats "ñ" and "Ñ" as
  // different.
  EXPECT_EQ(UpperCase(u"and ñandú z"), u"AND ñANDú Z");
  EXPECT_EQ(LowerCase(u"AND ÑANDÚ Z"), u"and ÑandÚ z");
  EXPECT_TRUE(SameText(u"FrmNmPledu", u"FRMNMPLEDU"));
  EXPECT_FALSE(SameText(u"ñ", u"Ñ"));
  EXPECT_FALSE(SameText(u"ab", u"abc"));
  // A default-constructed string compares equal to the empty text.
  EXPECT_TRUE(SameText(UnicodeString(), u""));
}

TEST(StrToIntConversion, AcceptsTheClassicForms) {
  struct Case {
    std::u16string text;
    bool valid;
    int32_t value;
  };
  // Blanks may come before the number but not after it, and leading zeros do not mean octal.
  // Hexadecimal takes "$" or "0x", with a sign allowed in front: $320 is 3*256 + 2*16 = 800. Hex
  // digits may fill all 32 bits, so $FFFFFFFF is -1, while a decimal number must fit the signed
  // range and 2147483648 fails.
  const Case cases[] = {
      {u"0", true, 0},
      {u"800", true, 800},
      {u"+600", true, 600},
      {u"-42", true, -42},
      {u"007", true, 7},
      {u"2147483647", true, 2147483647},
      {u"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {u"2147483648", false, 0},
      {u"-2147483649", false, 0},
      {u"99999999999999999999", false, 0},
      {u"", false, 0},
      {u"-", false, 0},
      {u"+", false, 0},
      {u" 800", true, 800},
      {u"   -7", true, -7},
      {u"$320", true, 800},
      {u"0x320", true, 800},
      {u"0X1f", true, 31},
      {u"-$10", true, -16},
      {u"$7FFFFFFF", true, 2147483647},
      {u"$FFFFFFFF", true, -1},
      {u"$100000000", false, 0},
      {u"$", false, 0},
      {u"0x", false, 0},
      {u"$G1", false, 0},
      {u"800 ", false, 0},
      {u" ", false, 0},
      {u"1 2", false, 0},
      {u"1.5", false, 0},
      {u"1e3", false, 0},
      {u"--1", false, 0},
      {u"abc", false, 0},
  };
  for (const Case& c : cases) {
    const UnicodeString text(c.text);
    // No valid case has this value, so it shows both that success writes the result and that
    // failure leaves the variable alone.
    int32_t value = 12345;
    EXPECT_EQ(TryStrToInt(text, value), c.valid) << text.toUtf8();
    if (c.valid) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(StrToInt(text), c.value);
    } else {
      EXPECT_EQ(value, 12345) << "failure leaves the value";
      try {
        StrToInt(text);
        ADD_FAILURE() << text.toUtf8();
      } catch (const EConvertError& e) {
        // The message quotes the input as it was given, blanks included.
        EXPECT_EQ(e.Message(), u"'" + text + u"' no es un valor entero válido");
      }
    }
  }
}

TEST(StrToIntConversion, ExactMessage) {
  try {
    StrToInt(u"abc");
    FAIL();
  } catch (const EConvertError& e) {
    // Here the whole message is compared as UTF-8 through what(), not built from the input as
    // above.
    EXPECT_STREQ(e.what(), "'abc' no es un valor entero válido");
  }
}

TEST(ColombianFloats, FloatToStrShortestWithProcessSeparator) {
  const ColombianProcessLocale clerks;
  const ColombianSettings colombian;
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {123.0, "123"},
      {-123.0, "-123"},
      {0.5, "0,5"},
      {-2.25, "-2,25"},
      {0.1, "0,1"},
      {0.1 + 0.2, "0,30000000000000004"},
      {1234567.89, "1234567,89"},
      {1.0 / 3.0, "0,3333333333333333"},
      {100000000000000.0, "100000000000000"},
      {1e15, "1E15"},
      {1e20, "1E20"},
      {1.5e20, "1,5E20"},
      {0.00001, "0,00001"},
      {0.000001, "1E-6"},
      {-2.5e-7, "-2,5E-7"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::nan(""), "NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value).toUtf8(), c.text) << c.value;
}

TEST(ColombianFloats, FloatToStrReadsBack) {
  const ColombianSettings colombian;
  for (double v : {0.1, 1.0 / 3.0, 123456.789, 5e-324, 1.7976931348623157e308, 2.5e-7, 1e15}) {
    // The comparison is exact, so the text must carry enough digits for the very same double, from
    // the smallest denormal to the largest value. Writing and reading use the same decimal comma.
    EXPECT_EQ(StrToFloat(FloatToStr(v)), v) << v;
  }
}

TEST(ColombianFloats, FloatToStrFollowsAChangedSeparator) {
  const ColombianSettings colombian;
  FormatSettings().DecimalSeparator = u'.';
  EXPECT_EQ(FloatToStr(0.5), u"0.5");
  EXPECT_EQ(FloatToStr(1.5e20), u"1.5E20");
}

TEST(ColombianFloats, StrToFloatUsesTheProcessSeparator) {
  const ColombianProcessLocale clerks;
  const ColombianSettings colombian;
  struct Case {
    std::u16string text;
    bool valid;
    double value;
  };
  const Case cases[] = {
      {u"0,5", true, 0.5},   {u"-12,25", true, -12.25}, {u"+3", true, 3},     {u" 7,5 ", true, 7.5},
      {u"1E20", true, 1e20}, {u"1,5e-3", true, 1.5e-3}, {u",5", true, 0.5},   {u"5,", true, 5},
      {u"0.5", false, 0},    {u"1.234,5", false, 0},    {u"", false, 0},      {u",", false, 0},
      {u"1E", false, 0},     {u"abc", false, 0},        {u"1,2,3", false, 0}, {u"1E999", false, 0},
  };
  for (const Case& c : cases) {
    const UnicodeString text(c.text);
    double value = 0;
    EXPECT_EQ(TryStrToFloat(text, value), c.valid) << text.toUtf8();
    if (c.valid) {
      EXPECT_DOUBLE_EQ(StrToFloat(text), c.value);
    } else {
      try {
        StrToFloat(text);
        ADD_FAILURE() << text.toUtf8();
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'" + text + u"' no es un valor de punto flotante válido");
      }
    }
  }
  double value = 0;
  EXPECT_TRUE(TryTextToFloat(u"0.5", value));
  EXPECT_EQ(value, 0.5);
  EXPECT_TRUE(TryTextToFloat(u"0,25", value));
  EXPECT_EQ(value, 0.25);
}

TEST(TextHelpers, ReplaceQuoteAndIntToStr) {
  // The inserted text is not searched again, or replacing "-" with "--" would never end.
  EXPECT_EQ(ReplaceAll(u"a-b-c", u"-", u"--"), u"a--b--c");
  // Matches are taken from the left and do not overlap: the first two letters become "b" and the
  // last "a" remains.
  EXPECT_EQ(ReplaceAll(u"aaa", u"aa", u"b"), u"ba");
  // An empty search text matches nothing and leaves the text as it was.
  EXPECT_EQ(ReplaceAll(u"abc", u"", u"x"), u"abc");
  EXPECT_EQ(ReplaceAll(u"abc", u"b", u""), u"ac");
  EXPECT_EQ(QuotedStr(u"O'Neil"), u"'O''Neil'");
  EXPECT_EQ(QuotedStr(u""), u"''");
  // The lowest 64-bit value is written as a subtraction because 9223372036854775808 without its
  // sign does not fit a signed literal.
  EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), u"-9223372036854775808");
  EXPECT_EQ(IntToStr(0), u"0");
}

}  // namespace
