#include "platform/rtl/AnsiString.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/rtl/Ascii.h"

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes the code page leaves undefined
// map to the control code points of the same value, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

char16_t fromCp1252(unsigned char c) noexcept {
  if (c >= 0x80 && c <= 0x9F) return kHighControls[c - 0x80];
  return c;
}

char toCp1252(char16_t c) noexcept {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  const auto* it = std::find(kHighControls.begin(), kHighControls.end(), c);
  if (it == kHighControls.end()) return '?';
  return static_cast<char>(0x80 + (it - kHighControls.begin()));
}

std::string toCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A character outside the basic plane is one character, so one "?".
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
    out += toCp1252(text[i]);
  }
  return out;
}

std::u16string fromCp1252(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (const char b : bytes) out += fromCp1252(static_cast<unsigned char>(b));
  return out;
}

void fromCp1252(std::string_view bytes, UnicodeString& text) {
  char16_t local[256];
  if (bytes.size() > std::size(local)) {
    text.assign(fromCp1252(bytes));
    return;
  }
  for (size_t i = 0; i < bytes.size(); ++i)
    local[i] = fromCp1252(static_cast<unsigned char>(bytes[i]));
  text.assign(std::u16string_view(local, bytes.size()));
}

AnsiString AnsiString::fromUnicode(std::u16string_view text) { return AnsiString(toCp1252(text)); }

AnsiString AnsiString::fromUtf8(std::string text) {
  if (IsAscii(text)) return AnsiString(std::move(text));
  // One pass, in place: each character written is no longer than it was read, so the bytes
  // still to read are untouched.
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      text[out++] = static_cast<char>(c);
      continue;
    }
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    const bool latin1 = (next & 0xC0u) == 0x80 && (c == 0xC3 || (c == 0xC2 && next >= 0xA0));
    if (!latin1) {
      // What is written so far is whole characters, and UTF-8 read from a character's start
      // reads as it would within the whole text: the rest goes the long way.
      const std::string rest =
          fromUnicode(UnicodeString::fromUtf8(std::string_view(text).substr(i))).bytes_;
      text.resize(out);
      return AnsiString(std::move(text) + rest);
    }
    text[out++] = static_cast<char>(((c & 0x1Fu) << 6) | (next & 0x3Fu));
    ++i;
  }
  text.resize(out);
  return AnsiString(std::move(text));
}

UnicodeString AnsiString::toUnicode() const { return UnicodeString(fromCp1252(bytes_)); }
