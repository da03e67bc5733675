#include "platform/rtl/DateTimePattern.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// The longest text of an int: a sign and its digits.
constexpr size_t kMaxNumberLength = std::numeric_limits<int>::digits10 + 2;

// A run of one letter (in either case) shows a part: `longWidth` digits at least from
// `longRun` letters on, `shortWidth` below (of the part modulo 100 when `shortIsLastTwo`).
struct Token {
  char16_t letter;
  int DateTimeParts::*field;
  int shortWidth, longWidth, longRun;
  bool shortIsLastTwo = false;
};

constexpr Token kTokens[] = {
    {u'd', &DateTimeParts::day, 1, 2, 2},         {u'm', &DateTimeParts::month, 1, 2, 2},
    {u'y', &DateTimeParts::year, 2, 4, 3, true},  {u'h', &DateTimeParts::hour, 1, 2, 2},
    {u'n', &DateTimeParts::minute, 1, 2, 2},      {u's', &DateTimeParts::second, 1, 2, 2},
    {u'z', &DateTimeParts::millisecond, 1, 3, 3},
};

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool isAsciiLetter(char16_t lower) { return lower >= u'a' && lower <= u'z'; }

const Token* tokenOf(char16_t lower) {
  for (const Token& token : kTokens)
    if (token.letter == lower) return &token;
  return nullptr;
}

// `value` in decimal, zeros in front up to `width` digits (in front of a minus sign too).
char16_t* writeNumber(int value, int width, char16_t* out) {
  if (value >= 0 && value < 10000) {  // every part of a date from year 1 to 9999
    const int count = value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    if (count < width) out = std::fill_n(out, width - count, u'0');
    for (int i = count - 1; i >= 0; --i, value /= 10)
      out[i] = static_cast<char16_t>(u'0' + value % 10);
    return out + count;
  }
  char buffer[kMaxNumberLength];
  const char* begin = buffer;
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  const auto count = static_cast<int>(end - begin);
  if (count < width) out = std::fill_n(out, width - count, u'0');
  return std::copy(begin, end, out);
}

}  // namespace

DateTimePattern::DateTimePattern(const UnicodeString& format) : format_(format) {
  const std::u16string_view f = format_.view();
  for (size_t i = 0; i < f.size();) {
    const char16_t c = f[i];
    if (c == u'"' || c == u'\'') {
      const size_t end = f.find(c, i + 1);
      const size_t stop = end == std::u16string_view::npos ? f.size() : end;
      addText(f.substr(i + 1, stop - i - 1));
      i = stop == f.size() ? stop : stop + 1;
      continue;
    }
    // A run of one letter in either case is one token ("dd", "YYYY", "Mm").
    const char16_t lower = asciiLower(c);
    size_t run = 1;
    while (isAsciiLetter(lower) && i + run < f.size() && asciiLower(f[i + run]) == lower) ++run;
    const int n = static_cast<int>(run);
    if (const Token* token = tokenOf(lower)) {
      const bool isLong = n >= token->longRun;
      addNumber(token->field, isLong ? token->longWidth : token->shortWidth,
                !isLong && token->shortIsLastTwo);
    } else if (c == u'/') {
      addSeparator(Kind::DateSeparator);
    } else if (c == u':') {
      addSeparator(Kind::TimeSeparator);
    } else {
      addText(f.substr(i, run));
    }
    i += run;
  }
}

void DateTimePattern::addNumber(int DateTimeParts::*field, int width, bool lastTwoDigits) {
  pieces_.push_back({Kind::Number, field, width, lastTwoDigits});
  maxLength_ += kMaxNumberLength;  // a number's width never exceeds it
}

void DateTimePattern::addSeparator(Kind kind) {
  pieces_.push_back({kind});
  ++maxLength_;
}

// Literal text joins the literal piece before it, so that it is copied in one go.
void DateTimePattern::addText(std::u16string_view text) {
  if (text.empty()) return;
  if (pieces_.empty() || pieces_.back().kind != Kind::Text) {
    pieces_.push_back({Kind::Text, nullptr, 0, false, literals_.size(), 0});
  }
  literals_ += text;
  pieces_.back().length += text.size();
  maxLength_ += text.size();
}

char16_t* DateTimePattern::write(const DateTimeParts& parts, char16_t dateSeparator,
                                 char16_t timeSeparator, char16_t* out) const {
  for (const Piece& piece : pieces_) {
    switch (piece.kind) {
      case Kind::Text:
        out = std::copy_n(literals_.data() + piece.start, piece.length, out);
        break;
      case Kind::Number: {
        const int value = parts.*piece.field;
        out = writeNumber(piece.lastTwoDigits ? value % 100 : value, piece.width, out);
        break;
      }
      case Kind::DateSeparator:
        *out++ = dateSeparator;
        break;
      case Kind::TimeSeparator:
        *out++ = timeSeparator;
        break;
    }
  }
  return out;
}
