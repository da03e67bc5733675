/*
 * Checks how SplitParameterText breaks a parameter line into list items and a remaining text. The
 * function works on its arguments in place: the list receives the items, and the text variable
 * ends up holding just the first item that starts with "and", or nothing. A table covers quotes,
 * blanks, control characters and letter case, and two more tests use texts of more than 32767
 * characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/entry/SepararParametros.h"

namespace {

// `text` is the input, while `items` and `rest` are what the list and the same text variable must
// hold afterwards.
struct SplitCase {
  const char* name;
  std::u16string text;
  std::vector<std::u16string> items;
  std::u16string rest;
};

std::vector<std::u16string> itemsOf(const TStringList& list) {
  std::vector<std::u16string> out;
  for (const UnicodeString& item : list.items()) out.push_back(item.toStdU16());
  return out;
}

class SplitParameterTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitParameterTextTest, GivesItemsAndRest) {
  const SplitCase& c = GetParam();
  UnicodeString text(c.text);
  TStringList list;
  SplitParameterText(text, list);
  EXPECT_EQ(itemsOf(list), c.items);
  EXPECT_EQ(text.toStdU16(), c.rest);
}

// The "and" test ignores case and looks at three letters only. In "and1 x AnD2 y aNd3" all three
// such items leave the list, but "and1" alone is kept as the rest. Blanks separate items, while a
// tab inside an item stays.
const SplitCase kCases[] = {
    {"QuotedAndItemKeptApart", u"uno dos \"AND X = 1\"", {u"uno", u"dos"}, u"AND X = 1"},
    {"QuotedItemAndLoneAnd", u"\"x y\" and z", {u"x y", u"z"}, u"and"},
    {"AndTestsOnlyFirstThreeLetters", u"Andes", {}, u"Andes"},
    {"FirstAndItemWins", u"a AND1 AND2", {u"a"}, u"AND1"},
    {"AndItemsLeaveListEverywhere", u"and1 x AnD2 y aNd3", {u"x", u"y"}, u"and1"},
    {"AndNeedsAllThreeLetters", u"an ad a", {u"an", u"ad", u"a"}, u""},
    {"RunsOfBlanksGiveNoEmptyItems", u"a    b  c", {u"a", u"b", u"c"}, u""},
    {"LeadingBlanksGiveOneEmptyItem", u"  a b", {u"", u"a", u"b"}, u""},
    {"TrailingBlanksGiveNothing", u"a b   ", {u"a", u"b"}, u""},
    {"UnclosedQuote", u"\"abc def", {u"", u"abc", u"def"}, u""},
    {"EmptyQuotes", u"\"\"", {u""}, u""},
    {"AdjacentQuotedItems", u"\"a\"\"b\"", {u"a", u"b"}, u""},
    {"QuoteInsideItemDropsFirstCharacter", u"ab\"c d\"", {u"b", u"c", u""}, u""},
    {"QuotedItemIsTrimmed", u"\"  a b  \" c", {u"a b", u"c"}, u""},
    {"SingleWordIsWholeTextTrimmed", u"palabra", {u"palabra"}, u""},
    {"TabBelongsToItem", u"a\tb c", {u"a\tb", u"c"}, u""},
    {"LeadingTabIsTrimmedFromItem", u"\tab", {u"ab"}, u""},
    {"TrailingControlsAreTrimmed", u"ab\t\r\n", {u"ab"}, u""},
    {"NonAsciiKept", u"año \"núm ñ\" ANDé", {u"año", u"núm ñ"}, u"ANDé"},
    {"OnlyBlanksGiveNothing", u"   ", {}, u""},
    {"EmptyTextGivesNothing", u"", {}, u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitParameterTextTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                           return std::string(info.param.name);
                         });

// The classic routine counted positions in 16 bits; here a text past that limit is split
// completely and nothing of it is lost.
TEST(SplitParameterTextLimit, TextLongerThanClassicLimitIsSplitCompletely) {
  // 12000 times three characters plus nine more make 36009. The quoted pair is one item, so the
  // list holds 12000 + 2 items.
  std::u16string text;
  for (int i = 0; i < 12000; ++i) text += u"ab ";
  text += u"\"x y\" fin";
  ASSERT_GT(text.size(), 32767u);
  UnicodeString t(text);
  TStringList list;
  SplitParameterText(t, list);
  ASSERT_EQ(list.Count(), 12002);
  EXPECT_EQ(list.Strings(0).toStdU16(), u"ab");
  EXPECT_EQ(list.Strings(12000).toStdU16(), u"x y");
  EXPECT_EQ(list.Strings(12001).toStdU16(), u"fin");
}

TEST(SplitParameterTextLimit, LongWordWithoutSeparatorsIsOneItem) {
  // With no separator at all the whole word must be found as a single item of 40000 characters,
  // and nothing may stay behind in the text.
  const std::u16string word(40000, u'w');
  UnicodeString t(word);
  TStringList list;
  SplitParameterText(t, list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0).length(), 40000);
  EXPECT_TRUE(t.isEmpty());
}

}  // namespace
