/*
 * Checks a reference-counted UTF-16 string, from the record in front of its characters up to
 * searching and comparing. Most tests look at the count and at the address of the characters as
 * well as the text, since those show whether a block was shared, rewritten in place or replaced. A
 * copy raises the count of one common block, a change to a shared block or to a literal moves the
 * string to a new block, and an empty text has no block at all. Several tests share kLiteral and
 * check that its text and count survive them.
 */
#include "platform/rtl/UnicodeString.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The string must not be empty: counted() is then null and there is no record in front of it to
// read.
int32_t refCount(const UnicodeString& s) { return UnicodeString::recordOf(s.counted())->refCount; }

TEST(UnicodeStringLayout, RecordPrecedesCharsAndEndsWithNul) {
  const UnicodeString s(u"hola");
  const StrRec* rec = UnicodeString::recordOf(s.counted());
  EXPECT_EQ(rec->codePage, 1200);
  EXPECT_EQ(rec->elemSize, 2);
  EXPECT_EQ(rec->refCount, 1);
  EXPECT_EQ(rec->length, 4);
  // The terminator sits at index 4, one past the last character, and is not part of the length of
  // 4.
  EXPECT_EQ(s.counted()[4], u'\0');
  // The casts make the distance count bytes: the characters begin 12 bytes after the start of the
  // record.
  EXPECT_EQ(reinterpret_cast<const char*>(s.counted()) - reinterpret_cast<const char*>(rec), 12);
}

TEST(UnicodeStringLayout, EmptyTextIsNullPointer) {
  // Five ways to reach an empty text, among them a null source and a length of 0 over three
  // characters.
  for (const UnicodeString& s :
       {UnicodeString(), UnicodeString(u""), UnicodeString(static_cast<const char16_t*>(nullptr)),
        UnicodeString(u"abc", 0), UnicodeString::fromUtf8("")}) {
    EXPECT_EQ(s.counted(), nullptr);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.length(), 0);
    // Unlike counted(), c_str() gives a readable terminated text even when there is no block.
    EXPECT_EQ(std::u16string_view(s.c_str()), u"");
  }
}

TEST(UnicodeStringCounts, CopiesShareOneBlockAndCountUpAndDown) {
  UnicodeString a(u"texto");
  {
    UnicodeString b = a;
    EXPECT_EQ(b.counted(), a.counted());
    EXPECT_EQ(refCount(a), 2);
    UnicodeString c;
    c = b;
    EXPECT_EQ(refCount(a), 3);
    // The move hands over c's reference, so the count stays at 3: a, b and d.
    UnicodeString d = std::move(c);
    EXPECT_EQ(refCount(a), 3);
    EXPECT_TRUE(c.isEmpty());  // NOLINT(bugprone-use-after-move): moved-from is empty
  }
  // Leaving the scope dropped the references of b and d; c had none left to drop.
  EXPECT_EQ(refCount(a), 1);
  // With a count of 1, releasing the old text before taking the new one would free the very block
  // being assigned.
  a = a;  // self-assignment keeps the block alive
  EXPECT_EQ(refCount(a), 1);
  EXPECT_EQ(a, u"texto");
}

TEST(UnicodeStringCounts, BoundaryAddRefReleaseAndShare) {
  UnicodeString a(u"x");
  const char16_t* chars = a.counted();
  UnicodeString::addRef(chars);
  EXPECT_EQ(refCount(a), 2);
  {
    // shareCounted takes a reference of its own, which goes away with the scope; the one from
    // addRef stays until the explicit release.
    UnicodeString shared = UnicodeString::shareCounted(chars);
    EXPECT_EQ(refCount(a), 3);
  }
  UnicodeString::release(chars);
  EXPECT_EQ(refCount(a), 1);

  UnicodeString::addRef(chars);
  // adoptCounted takes over the reference just added instead of adding another, so the count is 2
  // and not 3.
  UnicodeString adopted = UnicodeString::adoptCounted(chars);
  EXPECT_EQ(refCount(a), 2);
  // takeCounted passes that reference to the caller and leaves the string empty, so the caller has
  // to release it.
  const char16_t* taken = adopted.takeCounted();
  EXPECT_TRUE(adopted.isEmpty());
  EXPECT_EQ(refCount(a), 2);
  UnicodeString::release(taken);
  EXPECT_EQ(refCount(a), 1);

  // Null stands for the empty text, so both calls must accept it.
  UnicodeString::addRef(nullptr);
  UnicodeString::release(nullptr);
}

// The count of -1 marks a block that has no owners to count; being constexpr, it must not be
// written either.
constexpr CountedLiteral kLiteral(u"constante");

TEST(UnicodeStringCounts, LiteralIsNeverCountedOrFreed) {
  {
    UnicodeString s = UnicodeString::shareCounted(kLiteral.text());
    UnicodeString copy = s;
    UnicodeString::addRef(kLiteral.text());
    // Two releases against one addRef would take a reference from s or copy if the block were
    // counted.
    UnicodeString::release(kLiteral.text());
    UnicodeString::release(kLiteral.text());
    EXPECT_EQ(s, u"constante");
    EXPECT_EQ(copy.counted(), kLiteral.text());
    EXPECT_EQ(kLiteral.rec.refCount, -1);
  }
  EXPECT_EQ(kLiteral.rec.refCount, -1);
  EXPECT_EQ(std::u16string_view(kLiteral.text()), u"constante");
}

TEST(UnicodeStringCopyOnWrite, AppendToSharedLeavesOtherCopiesAlone) {
  UnicodeString a(u"ab");
  UnicodeString b = a;
  b += u"cd";
  EXPECT_EQ(a, u"ab");
  EXPECT_EQ(b, u"abcd");
  EXPECT_NE(a.counted(), b.counted());
  EXPECT_EQ(refCount(a), 1);
  EXPECT_EQ(refCount(b), 1);
  EXPECT_EQ(UnicodeString::recordOf(b.counted())->length, 4);
  EXPECT_EQ(b.counted()[4], u'\0');
}

TEST(UnicodeStringCopyOnWrite, AppendToLiteralCopiesAndLeavesLiteral) {
  UnicodeString s = UnicodeString::shareCounted(kLiteral.text());
  s += u'!';
  EXPECT_EQ(s, u"constante!");
  EXPECT_NE(s.counted(), kLiteral.text());
  EXPECT_EQ(refCount(s), 1);
  EXPECT_EQ(std::u16string_view(kLiteral.text()), u"constante");
}

TEST(UnicodeStringCopyOnWrite, AppendToItself) {
  UnicodeString s(u"ab");
  // The source lies in the block that the append extends or replaces, so it must stay readable
  // until its characters are copied.
  s += s;
  EXPECT_EQ(s, u"abab");
  // A view holds no reference, so it cannot keep the old block alive during the append.
  s += s.view();
  EXPECT_EQ(s, u"abababab");
  UnicodeString e;
  e += e;
  EXPECT_TRUE(e.isEmpty());
}

TEST(UnicodeStringCounts, CopiesAcrossThreadsKeepTheCountExact) {
  const UnicodeString s(u"compartido");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each pass adds two references and drops them again; an update lost between threads would
    // leave the final count off 1.
    threads.emplace_back([&s] {
      for (int i = 0; i < 10000; ++i) {
        UnicodeString copy = s;
        UnicodeString other = copy;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(refCount(s), 1);
}

TEST(UnicodeStringUtf8, RoundTripsIncludingSurrogatePairs) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"Año Niño é", u"A\u00F1o Ni\u00F1o \u00E9"},
      {"€ 5", u"\u20AC 5"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},  // U+1F600, a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
  };
  for (const Case& c : cases) {
    const UnicodeString s = UnicodeString::fromUtf8(c.utf8);
    EXPECT_EQ(s.view(), c.utf16) << c.utf8;
    EXPECT_EQ(s.toUtf8(), c.utf8);
  }
}

TEST(UnicodeStringUtf8, MalformedInputBecomesReplacementCharacter) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape.
  EXPECT_EQ(UnicodeString::fromUtf8("a\xFF"
                                    "b")
                .view(),
            u"a\uFFFDb");
  EXPECT_EQ(UnicodeString::fromUtf8("\xC3").view(), u"\uFFFD");            // cut short
  EXPECT_EQ(UnicodeString::fromUtf8("\xC0\xAF").view(), u"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(UnicodeString(u"\xD800x").toUtf8(), "\xEF\xBF\xBDx");          // lone surrogate
}

TEST(UnicodeStringOps, SubstrIndexOfAndComparisons) {
  const UnicodeString s(u"FrmNmPledu.DCOMCnction");
  EXPECT_EQ(s.indexOf(u"."), 10);
  EXPECT_EQ(s.indexOf(u"x"), -1);
  EXPECT_EQ(s.indexOf(u"m", 3), 4);
  EXPECT_EQ(s.substr(0, 10), u"FrmNmPledu");
  EXPECT_EQ(s.substr(11), u"DCOMCnction");
  // The text has 22 characters, so a count of 100 from position 20 is cut to the last two.
  EXPECT_EQ(s.substr(20, 100), u"on");
  EXPECT_TRUE(s.substr(30).isEmpty());
  // A negative start becomes 0 and the count stays 3; it is not shortened by the five positions
  // before the text.
  EXPECT_EQ(s.substr(-5, 3), u"Frm");
  EXPECT_EQ(s.substr(0).counted(), s.counted());  // the whole text shares
  EXPECT_LT(UnicodeString(u"a"), UnicodeString(u"b"));
  EXPECT_EQ(u"x" + UnicodeString(u"y") + u"z", u"xyz");
  EXPECT_EQ("ñ"_us, UnicodeString(u"\u00F1"));
}

// assign: how the string starts, what it is given, and whether it keeps its block.
struct AssignCase {
  const char* name;
  const char16_t* before;  // the string's text; null: a copy of kLiteral
  bool shared;             // another string holds the same block
  const char16_t* text;    // null: a part of the string's own text (from its third character)
  // Null means that the given text itself is expected.
  const char16_t* after;
  bool keepsBlock;
};

const AssignCase kAssignCases[] = {
    {"ShorterTextKeepsTheBlock", u"diecinueve letras..", false, u"A", u"A", true},
    {"SameLengthKeepsTheBlock", u"1/01/2024", false, u"2/02/2025", u"2/02/2025", true},
    {"TextBeyondRoomTakesANewBlock", u"ab", false,
     u"un texto mucho más largo que cualquier bloque de dos letras", nullptr, false},
    {"SharedBlockIsLeftToTheOtherOwner", u"compartido", true, u"otro", u"otro", false},
    {"LiteralIsNeverWritten", nullptr, false, u"x", u"x", false},
    {"EmptyTextGivesTheBlockUp", u"algo", false, u"", u"", false},
    {"PartOfItsOwnText", u"abcdefgh", false, nullptr, u"cdefgh", true},
};

class UnicodeStringAssign : public testing::TestWithParam<AssignCase> {};

TEST_P(UnicodeStringAssign, GivesTheTextAndKeepsTheBlockOnlyWhenItMay) {
  const AssignCase& c = GetParam();
  UnicodeString s =
      c.before ? UnicodeString(c.before) : UnicodeString::shareCounted(kLiteral.text());
  const std::u16string beforeText(s.view());
  UnicodeString other;
  if (c.shared) other = s;
  const char16_t* block = s.counted();
  const std::u16string_view text = c.text ? std::u16string_view(c.text) : s.view().substr(2);
  // This is a copy because text may point into the block that assign is about to rewrite.
  const std::u16string expected = c.after ? std::u16string(c.after) : std::u16string(text);

  s.assign(text);

  EXPECT_EQ(s.view(), expected);
  EXPECT_EQ(s.length(), static_cast<int>(expected.size()));
  // An empty result has no block, so there is neither a terminator nor a count to read.
  if (!s.isEmpty()) {
    EXPECT_EQ(s.counted()[s.length()], u'\0');
    EXPECT_EQ(refCount(s), 1);
  }
  EXPECT_EQ(s.counted() == block, c.keepsBlock);
  if (c.shared) {
    EXPECT_EQ(other.view(), beforeText);
    // The count fell from 2 to 1 when s moved to its new block.
    EXPECT_EQ(refCount(other), 1);
  }
  EXPECT_EQ(std::u16string_view(kLiteral.text()), u"constante");
  EXPECT_EQ(kLiteral.rec.refCount, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnicodeStringAssign, testing::ValuesIn(kAssignCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
