/*
 * Checks the string list's two text forms, comma text and lines, and its editing by index. Setting
 * either text replaces the items, and reading it builds the text from them, so the tests go from
 * text to items and back. The editing tests cover index limits, duplicates and copies.
 */
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace {

std::vector<std::u16string> itemsOf(const TStringList& list) {
  std::vector<std::u16string> out;
  for (const UnicodeString& s : list.items()) out.push_back(s.toStdU16());
  return out;
}

TEST(StringListCommaText, SplitsByTheCommaRules) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> items;
  };
  // Blanks and commas both separate, but only commas can make an empty item: "a,,b" has three
  // items and "a," has two, while blanks alone give none. Inside quotes separators are plain text
  // and a doubled quote stands for one. A closing quote ends the item even with no separator after
  // it, and an unclosed one runs to the end of the text.
  const Case cases[] = {
      {"empty", u"", {}},
      {"only blanks", u"  \t ", {}},
      {"single", u"uno", {u"uno"}},
      {"commas", u"a,b,c", {u"a", u"b", u"c"}},
      {"blanks separate", u"a b\tc", {u"a", u"b", u"c"}},
      {"blanks around commas", u" a , b ,c ", {u"a", u"b", u"c"}},
      {"empty between commas", u"a,,b", {u"a", u"", u"b"}},
      {"leading comma", u",a", {u"", u"a"}},
      {"trailing comma", u"a,", {u"a", u""}},
      {"quoted with blanks and comma", u"\"a b\",\"c,d\"", {u"a b", u"c,d"}},
      {"doubled quote", u"\"di \"\"hola\"\"\"", {u"di \"hola\""}},
      {"empty quoted", u"\"\"", {u""}},
      {"text after closing quote", u"\"a\"b", {u"a", u"b"}},
      {"unclosed quote", u"\"abc def", {u"abc def"}},
      {"program list",
       u"\"YNmContr\", \"YBiEmple\", \"YBiFamil\", \"YGnTerce\", \"YNmConce\"",
       {u"YNmContr", u"YBiEmple", u"YBiFamil", u"YGnTerce", u"YNmConce"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    // This item must be gone afterwards, which shows that setting the text replaces the list and
    // does not add to it.
    list.Add(u"previo");
    list.setCommaText(UnicodeString(c.text));
    EXPECT_EQ(itemsOf(list), c.items) << c.name;
  }
}

TEST(StringListCommaText, WritesQuotedWhereNeededAndRoundTrips) {
  struct Case {
    std::vector<std::u16string> items;
    std::u16string text;
  };
  // An item is quoted if it holds a blank, a tab, a comma or a quote. An empty item between others
  // needs no quotes, but a lone one is written as "" because a blank text would read back as no
  // items at all.
  const Case cases[] = {
      {{}, u""},
      {{u"a", u"b"}, u"a,b"},
      {{u"a b", u"c"}, u"\"a b\",c"},
      {{u"x,y"}, u"\"x,y\""},
      {{u"di \"no\""}, u"\"di \"\"no\"\"\""},
      {{u"a", u"", u"b"}, u"a,,b"},
      {{u""}, u"\"\""},
      {{u"tab\there"}, u"\"tab\there\""},
  };
  for (const Case& c : cases) {
    TStringList list;
    for (const auto& item : c.items) list.Add(UnicodeString(item));
    EXPECT_EQ(list.CommaText().view(), c.text);
    TStringList back;
    back.setCommaText(list.CommaText());
    EXPECT_EQ(itemsOf(back), c.items);
  }
}

TEST(StringListText, LinesEndWithCrLfAndAnyBreakSplits) {
  TStringList list;
  // CR LF counts as one break, and LF or CR alone also counts as one. The break at the end closes
  // the last line and adds no empty item, so four items come back.
  list.setText(u"uno\r\ndos\nTres\rcuatro\r\n");
  EXPECT_EQ(itemsOf(list), (std::vector<std::u16string>{u"uno", u"dos", u"Tres", u"cuatro"}));
  EXPECT_EQ(list.Text(), u"uno\r\ndos\r\nTres\r\ncuatro\r\n");
  // Two breaks in a row do keep the empty line between them.
  list.setText(u"a\r\n\r\nb");
  EXPECT_EQ(itemsOf(list), (std::vector<std::u16string>{u"a", u"", u"b"}));
  list.setText(u"");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Text().isEmpty());
}

TEST(StringListEdit, IndexErrorsCarryTheIndex) {
  TStringList list;
  list.Add(u"a");
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* message;
  };
  // The list holds one item, so index 1 is already out of range for reading and setting. Insert
  // accepts an index equal to the count, as the next test shows, which is why its case uses 3.
  const Case cases[] = {
      {"read past end", [&] { (void)list[1]; }, "Índice de lista fuera de límites (1)"},
      {"negative", [&] { (void)list.Strings(-1); }, "Índice de lista fuera de límites (-1)"},
      {"delete", [&] { list.Delete(5); }, "Índice de lista fuera de límites (5)"},
      {"set", [&] { list.setString(1, u"x"); }, "Índice de lista fuera de límites (1)"},
      {"insert", [&] { list.Insert(3, u"x"); }, "Índice de lista fuera de límites (3)"},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      // Reached only if nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.name << " did not raise";
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
  // None of the failed calls may have changed the list.
  EXPECT_EQ(itemsOf(list), std::vector<std::u16string>{u"a"});
}

TEST(StringListEdit, InsertDeleteIndexOfAssign) {
  TStringList list;
  EXPECT_EQ(list.Add(u"Uno"), 0);
  EXPECT_EQ(list.Add(u"dos"), 1);
  list.Insert(0, u"cero");
  // Index 3 equals the count at this point, so the item goes at the end.
  list.Insert(3, u"uno");  // duplicates are kept
  EXPECT_EQ(itemsOf(list), (std::vector<std::u16string>{u"cero", u"Uno", u"dos", u"uno"}));
  // The search ignores case and returns the first match: "Uno" at 1, not "uno" at 3.
  EXPECT_EQ(list.IndexOf(u"UNO"), 1);
  EXPECT_EQ(list.IndexOf(u"tres"), -1);
  list.Delete(1);
  list.setString(0, u"0");
  TStringList copy;
  copy.Assign(list);
  EXPECT_EQ(itemsOf(copy), (std::vector<std::u16string>{u"0", u"dos", u"uno"}));
  // Clearing the source must not touch the copy, which keeps its three items.
  list.Clear();
  EXPECT_EQ(copy.Count(), 3);
}

}  // namespace
