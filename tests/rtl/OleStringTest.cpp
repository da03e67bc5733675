/*
 * Checks the BSTR functions, the conversions to UnicodeString and the OleString owner that holds a
 * BSTR. A BSTR points at its characters, with the byte length stored just before them, so its text
 * may contain NULs and a null pointer can stand for empty text. Raw strings are freed by hand, and
 * release and adopt move a pointer out of and into an owner.
 */
#include "platform/rtl/OleString.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/rtl/WideText.h"

namespace {

// The length sits in the four bytes before the first character. It is in bytes, so "Año" gives 6
// where SysStringLen gives 3.
uint32_t bytePrefix(BSTR b) {
  uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const char*>(b) - 4, 4);
  return bytes;
}

TEST(OleStringLayout, ByteLengthBeforeCharsAndNulAfter) {
  BSTR b = SysAllocString(u"Año");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(bytePrefix(b), 6u);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(std::u16string_view(b, 3), u"A\u00F1o");
  EXPECT_EQ(b[3], u'\0');
  SysFreeString(b);
}

TEST(OleStringExports, AllocWithLengthKeepsEmbeddedNulAndZeroFillsNull) {
  BSTR b = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(FromOle(b).view(), std::u16string_view(u"a\0b", 3));
  SysFreeString(b);

  // With no source text the two characters are zero, and so is the terminator at index 2, which
  // the length does not count.
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(bytePrefix(zeros), 4u);
  EXPECT_EQ(zeros[0], u'\0');
  EXPECT_EQ(zeros[2], u'\0');
  SysFreeString(zeros);

  BSTR empty = SysAllocStringLen(u"", 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_TRUE(FromOle(empty).isEmpty());
  SysFreeString(empty);
}

TEST(OleStringExports, NullIsTheEmptyText) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  EXPECT_TRUE(FromOle(nullptr).isEmpty());
  EXPECT_TRUE(FromWide(nullptr).isEmpty());
}

TEST(OleStringExports, ReAllocReplacesAndFreesTheOld) {
  BSTR b = nullptr;
  EXPECT_EQ(SysReAllocString(&b, u"uno"), 1);
  EXPECT_EQ(FromOle(b), u"uno");
  EXPECT_EQ(SysReAllocString(&b, u"dos tres"), 1);  // the old one is freed (ASan checks)
  EXPECT_EQ(FromOle(b), u"dos tres");
  EXPECT_EQ(SysReAllocString(&b, nullptr), 1);
  EXPECT_EQ(b, nullptr);
  // Without a variable to update the call reports 0, whereas null text is a success that leaves
  // the variable null.
  EXPECT_EQ(SysReAllocString(nullptr, u"x"), 0);
}

TEST(OleStringOwner, ConvertsAndHandsOverOwnership) {
  OleString empty{UnicodeString()};
  EXPECT_EQ(empty.get(), nullptr);

  OleString s("Educación"_us);
  EXPECT_EQ(s.length(), 9u);
  EXPECT_EQ(s.toUnicode(), "Educación"_us);
  OleString moved = std::move(s);
  EXPECT_EQ(s.get(), nullptr);  // NOLINT(bugprone-use-after-move)
  BSTR raw = moved.release();
  EXPECT_EQ(moved.get(), nullptr);
  // The same pointer comes back from get, so adopt takes over the block and makes no copy.
  OleString again = OleString::adopt(raw);
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(FromOle(again.get()), "Educación"_us);
}

TEST(WideTextConversion, CopiesUpToNul) {
  // The array has no stored length, so FromWide stops at the first NUL, unlike FromOle, which
  // keeps an embedded one.
  const char16_t text[] = u"uno\0dos";
  const UnicodeString s = FromWide(text);
  EXPECT_EQ(s, u"uno");
  EXPECT_NE(s.c_str(), text);
}

}  // namespace
