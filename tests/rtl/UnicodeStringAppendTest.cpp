// Appending to a UnicodeString: each case appends the same pieces to a UnicodeString and to
// a std::u16string, and the two texts must agree; the string's block must stay well formed
// (length in the record, NUL after the last character, one owner).

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/UnicodeString.h"

namespace {

// The function appends to both strings in step. The lambdas in the table capture nothing, which is
// what lets them convert to a plain function pointer.
struct AppendCase {
  const char* name;
  void (*append)(UnicodeString& text, std::u16string& expected);
};

const AppendCase kAppendCases[] = {
    {"ManySmallPieces",
     [](UnicodeString& text, std::u16string& expected) {
       for (int i = 0; i < 5000; ++i) {
         // The zero at the end makes the piece a terminated string. Each round adds three
         // characters, so the text grows to 15000 in small steps and has to outgrow its block
         // along the way.
         const char16_t piece[] = {char16_t(u'a' + i % 26), char16_t(u'0' + i % 10), 0};
         text += piece;
         expected += piece;
         text += char16_t(u'-');
         expected += u'-';
       }
     }},
    {"OneLongPieceAfterShortOnes",
     [](UnicodeString& text, std::u16string& expected) {
       const std::u16string longPiece(100000, u'x');
       for (const std::u16string& piece :
            {std::u16string(u"ab"), longPiece, std::u16string(u"c")}) {
         text += std::u16string_view(piece);
         expected += piece;
       }
     }},
    {"ItselfRepeatedly",
     [](UnicodeString& text, std::u16string& expected) {
       text = u"ab";
       expected = u"ab";
       for (int i = 0; i < 12; ++i) {
         // Source and target are the same block, which may move as it grows, so the old characters
         // must still be readable while they are copied. Twelve doublings take the length from 2
         // to 8192.
         text += text;
         expected += expected;
       }
     }},
    {"ViewsIntoItself",
     [](UnicodeString& text, std::u16string& expected) {
       text = u"abcdef";
       expected = u"abcdef";
       for (int i = 0; i < 200; ++i) {
         // The tail is copied before either string changes. The UnicodeString gets a view into its
         // own block instead, which is the case under test.
         const std::u16string tail = expected.substr(1);
         text += text.view().substr(1);
         expected += tail;
         // Each round takes the length from n to 2n - 1, so 200 rounds would exhaust memory. The
         // first cut comes at 81921 characters, and both strings go back to the same seven.
         if (expected.size() > 50000) {
           text = text.substr(0, 7);
           expected.resize(7);
         }
       }
     }},
    {"EmptyPieces",
     [](UnicodeString& text, std::u16string& expected) {
       // Empty pieces come both before and after the only character, so they are appended to a
       // string without a block and to one that has a block.
       text += u"";
       text += UnicodeString();
       text += std::u16string_view();
       text += u"x";
       expected += u"x";
       text += u"";
       text += UnicodeString();
       text += std::u16string_view();
     }},
    {"CharactersBeyondTheBasicPlane",
     [](UnicodeString& text, std::u16string& expected) {
       for (int i = 0; i < 300; ++i) {
         text += u"\U0001F600";
         expected += u"\U0001F600";
         // The two halves of a surrogate pair arrive in separate appends, so the text is briefly
         // incomplete, and nothing may replace or drop the lone half.
         text += char16_t(0xD834);  // U+1D11E a unit at a time
         text += char16_t(0xDD1E);
         expected += u"\U0001D11E";
         text += u"ñ";
         expected += u"ñ";
       }
     }},
};

class UnicodeStringAppend : public testing::TestWithParam<AppendCase> {};

TEST_P(UnicodeStringAppend, AgreesWithStdU16String) {
  UnicodeString text;
  std::u16string expected;
  GetParam().append(text, expected);
  EXPECT_EQ(text.view(), expected);
  EXPECT_EQ(UnicodeString::fromUtf8(text.toUtf8()), text);  // surrogates stay paired
  // An empty string has no block, so there is no record to look at.
  if (expected.empty()) {
    EXPECT_EQ(text.counted(), nullptr);
    return;
  }
  const StrRec* rec = UnicodeString::recordOf(text.counted());
  EXPECT_EQ(rec->codePage, 1200);
  EXPECT_EQ(rec->elemSize, 2);
  // Growing must leave the string as the sole owner of its block, with no extra count from the
  // appended pieces.
  EXPECT_EQ(rec->refCount, 1);
  // The length is in 16-bit units, so a character beyond the basic plane counts as two. The
  // terminator is not counted.
  EXPECT_EQ(rec->length, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(text.counted()[expected.size()], u'\0');
}

INSTANTIATE_TEST_SUITE_P(Cases, UnicodeStringAppend, testing::ValuesIn(kAppendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnicodeStringAppendOwnership, EmptyTargetSharesTheAppendedString) {
  const UnicodeString other(u"compartido");
  UnicodeString text;
  text += other;
  // Nothing has to be joined, so the empty string takes a share of the other's block and the count
  // rises to 2.
  EXPECT_EQ(text.counted(), other.counted());
  EXPECT_EQ(UnicodeString::recordOf(other.counted())->refCount, 2);
}

TEST(UnicodeStringAppendOwnership, GrowingCopyLeavesTheOriginalAndItsCount) {
  UnicodeString original(u"base");
  UnicodeString copy = original;
  // The copy shares the original's block at first. The first append has to move it to a block of
  // its own, which brings the original's count back to 1.
  for (int i = 0; i < 100; ++i) copy += u"+";
  EXPECT_EQ(original, u"base");
  EXPECT_EQ(UnicodeString::recordOf(original.counted())->refCount, 1);
  EXPECT_EQ(copy.view(), u"base" + std::u16string(100, u'+'));
}

TEST(UnicodeStringAppendOwnership, CopyTakenBetweenAppendsKeepsItsText) {
  UnicodeString text(u"a");
  std::u16string expected = u"a";
  for (int i = 0; i < 50; ++i) {
    // The snapshot makes the block shared again in every round, so the append may not write in
    // place even where there is room. In the first round the snapshot must stay "a" while the text
    // becomes "abc".
    const UnicodeString snapshot = text;
    text += u"bc";
    expected += u"bc";
    EXPECT_EQ(snapshot.view(), std::u16string_view(expected).substr(0, expected.size() - 2));
    EXPECT_EQ(text.view(), expected);
  }
}

}  // namespace
