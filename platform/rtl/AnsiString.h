#pragma once
// AnsiString: 8-bit text in code page 1252, the storage form of the plan's text fields.
// Conversion from UTF-16 is exact for every character of the code page; any other
// character becomes "?". Conversion back is exact. Also carries the raw bytes of a
// binary large object, which are never converted.
// Thread rule: a value type.

#include <string>
#include <string_view>

#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

class YRTL_EXPORT AnsiString {
 public:
  AnsiString() = default;
  explicit AnsiString(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit AnsiString(std::string_view bytes) : bytes_(bytes) {}
  explicit AnsiString(const char* bytes) : bytes_(bytes) {}
  static AnsiString fromUnicode(std::u16string_view text);
  static AnsiString fromUnicode(const UnicodeString& text) { return fromUnicode(text.view()); }
  // The code page 1252 text of UTF-8 `text`, as fromUnicode(UnicodeString::fromUtf8(text))
  // gives it, taking the text over: ASCII keeps its bytes, and the Latin-1 letters of
  // Spanish names (U+00A0 to U+00FF) are rewritten in place, in one pass.
  static AnsiString fromUtf8(std::string text);
  UnicodeString toUnicode() const;

  const std::string& bytes() const noexcept { return bytes_; }
  int length() const noexcept { return static_cast<int>(bytes_.size()); }
  bool isEmpty() const noexcept { return bytes_.empty(); }
  friend bool operator==(const AnsiString&, const AnsiString&) = default;

 private:
  std::string bytes_;
};

// Code page 1252 conversions of single characters and whole texts.
// A character with no place in the code page becomes '?'.
YRTL_EXPORT char toCp1252(char16_t c) noexcept;
YRTL_EXPORT char16_t fromCp1252(unsigned char c) noexcept;
YRTL_EXPORT std::string toCp1252(std::u16string_view text);
YRTL_EXPORT std::u16string fromCp1252(std::string_view bytes);
// The same text written into `text` through UnicodeString::assign, which keeps the block
// of a string that is its sole owner: a caller converting many texts reuses one string.
YRTL_EXPORT void fromCp1252(std::string_view bytes, UnicodeString& text);
