#pragma once
// A date and time format read once into its pieces, so that many values are written with
// it without reading the format again. The tokens are those of FormatDateTime (see
// DateUtils.h); "/" and ":" stay pieces of their own, filled with the separators given at
// writing time. Thread rule: a pattern does not change once made, so any number of threads
// may write with one pattern at the same time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/DateTimeParts.h"
#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

class YRTL_EXPORT DateTimePattern {
 public:
  explicit DateTimePattern(const UnicodeString& format);

  // The format this pattern was read from; it shares the caller's block, never copies it.
  const UnicodeString& format() const noexcept { return format_; }
  // The most characters write() puts down, whatever the value.
  size_t maxLength() const noexcept { return maxLength_; }
  // Writes the text of `parts` at `out` and returns the end of what it wrote.
  // Requires: room for maxLength() characters at `out`.
  char16_t* write(const DateTimeParts& parts, char16_t dateSeparator, char16_t timeSeparator,
                  char16_t* out) const;

 private:
  enum class Kind : uint8_t { Text, Number, DateSeparator, TimeSeparator };
  struct Piece {
    Kind kind;
    int DateTimeParts::*field = nullptr;  // Number: the part it shows
    int width = 0;                        // Number: its least digits
    bool lastTwoDigits = false;           // Number: the part modulo 100 ("yy")
    size_t start = 0, length = 0;         // Text: literals_[start, start + length)
  };
  void addNumber(int DateTimeParts::*field, int width, bool lastTwoDigits);
  void addSeparator(Kind kind);
  void addText(std::u16string_view text);

  UnicodeString format_;
  std::u16string literals_;
  std::vector<Piece> pieces_;
  size_t maxLength_ = 0;
};
