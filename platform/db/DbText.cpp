/*
 * Compares and hashes names regardless of ASCII case and holds a capital-letter table for
 * Windows-1252. Both go through foldAscii, so names that compare equal also hash equal. The mixed
 * comparison works on the bytes and widens the UTF-8 name through Utf8Name only when it meets a
 * non-ASCII byte.
 */
#include "platform/db/DbText.h"

namespace dbtext {

bool sameName(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  return true;
}

bool sameName(std::u16string_view a, std::string_view utf8) {
  // UTF-8 takes at least one byte for each UTF-16 unit, and exactly one for ASCII.
  if (utf8.size() < a.size()) return false;
  // Names are mostly spelt alike, letter for letter: that start needs no folding.
  size_t i = 0;
  while (i < a.size() && a[i] < 0x80 && a[i] == static_cast<unsigned char>(utf8[i])) ++i;
  for (; i < utf8.size(); ++i) {
    if ((utf8[i] & 0x80) != 0) return sameName(a, Utf8Name(utf8).view());
    // A longer UTF-8 name fails here: COD against CODE runs out of units at index 3.
    if (i >= a.size() || foldAscii(a[i]) != foldAscii(static_cast<char16_t>(utf8[i])))
      return false;
  }
  return true;
}

size_t NameHash::operator()(std::u16string_view s) const noexcept {
  // FNV-1a, taking one UTF-16 unit per step; the product wraps.
  size_t h = 14695981039346656037ull;
  for (char16_t c : s) {
    h ^= foldAscii(c);
    h *= 1099511628211ull;
  }
  return h;
}

Utf8Name::Utf8Name(std::string_view utf8) {
  bool ascii = utf8.size() <= std::size(buffer_);
  for (size_t i = 0; ascii && i < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) >= 0x80)
      ascii = false;
    else
      buffer_[i] = static_cast<char16_t>(utf8[i]);
  }
  if (ascii) {
    // The view points into this object, so it is valid only while the object lives.
    view_ = std::u16string_view(buffer_, utf8.size());
  } else {
    heap_ = UnicodeString::fromUtf8(utf8);
    view_ = heap_.view();
  }
}

namespace {

constexpr unsigned char upperOf(unsigned char c) noexcept {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // 0xF7 is the division sign and has no capital; é goes from 0xE9 to 0xC9.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A:
      return 0x8A;  // š
    case 0x9C:
      return 0x8C;  // œ
    case 0x9E:
      return 0x8E;  // ž
    case 0xFF:
      return 0x9F;  // ÿ
    default:
      return c;
  }
}

constexpr std::array<unsigned char, 256> upperTable() noexcept {
  std::array<unsigned char, 256> table{};
  // An int counter, because an unsigned char would wrap after 255 and never end the loop.
  for (int c = 0; c < 256; ++c) table[size_t(c)] = upperOf(static_cast<unsigned char>(c));
  return table;
}

}  // namespace

const std::array<unsigned char, 256> kUpper1252 = upperTable();

}  // namespace dbtext
