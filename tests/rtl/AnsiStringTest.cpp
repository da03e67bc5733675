#include "platform/rtl/AnsiString.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const char16_t c = fromCp1252(static_cast<unsigned char>(b));
    EXPECT_EQ(static_cast<unsigned char>(toCp1252(c)), b) << "byte " << b;
  }
}

TEST(Cp1252, HighControlRangeFollowsTheCodePageTable) {
  const std::u16string expected =
      u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
      u"\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
      u"\u0153\u009D\u017E\u0178";
  for (int b = 0x80; b <= 0x9F; ++b) {
    EXPECT_EQ(fromCp1252(static_cast<unsigned char>(b)), expected[static_cast<size_t>(b - 0x80)])
        << "byte " << b;
  }
  // Latin-1 range stays as it is.
  EXPECT_EQ(fromCp1252(0xA0), u'\u00A0');
  EXPECT_EQ(fromCp1252(0xFF), u'\u00FF');
}

TEST(Cp1252, TextConversions) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {u"Niño", "Ni\xF1o"},
      {u"é", "\xE9"},
      {u"€", "\x80"},
      {u"“comillas”",
       "\x93"
       "comillas\x94"},
      {u"Œuvre Ÿ", "\x8Cuvre \x9F"},
  };
  for (const Case& c : cases) {
    const AnsiString a = AnsiString::fromUnicode(c.text);
    EXPECT_EQ(a.bytes(), c.bytes);
    EXPECT_EQ(a.toUnicode().view(), c.text);
  }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {u"\u0100", "?"},            // Latin A with macron
      {u"a\u4E2Db", "a?b"},        // CJK
      {u"\u0080", "?"},            // a C1 control the code page uses for €
      {u"x\xD83D\xDE00y", "x?y"},  // one character outside the basic plane
      {u"\xD800", "?"},            // a lone surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(toCp1252(c.text), c.bytes);
}

TEST(AnsiStringValue, RawBytesAreKeptUnconverted) {
  const std::string blob("\x00\x81\xFF", 3);
  const AnsiString a(blob);
  EXPECT_EQ(a.length(), 3);
  EXPECT_EQ(a.bytes(), blob);
  EXPECT_EQ(AnsiString::fromUnicode(a.toUnicode()), a);
}

// The rewrite in place of ASCII and Latin-1 letters gives what the way through UTF-16 gives.
TEST(AnsiStringValue, FromUtf8IsTheCodePageTextOfItsUnicode) {
  const char* const texts[] = {
      "",
      "PLAN 17",
      "Peña Núñez, Ángela",        // Latin-1 letters, upper and lower case
      "\xC2\xA0\xC2\xBF\xC3\xBF",  // the first, a middle and the last Latin-1 letter
      "\xC2\x80\xC2\x9F",          // C1 controls, which the code page uses otherwise
      "\xC4\xA7",                  // past Latin-1: a letter the code page lacks
      "cuota de 50 \xE2\x82\xAC",  // the euro sign, three bytes
      "a\xF0\x9F\x98\x80z",        // a character outside the basic plane
      "\xC3",                      // a lead byte at the end
      "\xC3x",                     // a lead byte without its continuation
      "\xC0\xAF\xFF",              // bytes that are no UTF-8
      "Ñandú \xE2\x82\xAC ñ",      // letters rewritten before and after the long way
      "é\xC3",                     // a letter, then a lead byte at the end
      "ñ\xC2\x80",                 // a letter, then a C1 control
  };
  for (const char* text : texts)
    EXPECT_EQ(AnsiString::fromUtf8(text).bytes(),
              AnsiString::fromUnicode(UnicodeString::fromUtf8(text)).bytes())
        << text;
}

}  // namespace
