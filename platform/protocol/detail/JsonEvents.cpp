/*
 * Reads JSON text as a pull scanner: construction reads the first event and each advance() reads
 * one more, choosing what may come next from the state and the innermost open bracket. The value
 * readers leave their result in a member for its kind, but strings and keys share one text buffer,
 * so the caller has to take what it needs before the next advance(). A fault sets Unread and ends
 * the reading. Nothing is checked ahead, so a text is known to be well formed only once End is
 * reached.
 */
#include "platform/protocol/detail/JsonEvents.h"

#include <charconv>

#include "platform/rtl/Utf8.h"

namespace yanuva::protocol::detail {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

JsonEvents::JsonEvents(std::string_view text) : in_(text) {
  skipSpace();
  readValue();
}

void JsonEvents::advance() {
  skipSpace();
  if (state_ == State::AfterKey) return readValue();
  if (depth_ == 0) {
    // The one value was read: only space may follow it.
    kind_ = atEnd() ? Kind::End : Kind::Unread;
    return;
  }
  const char bracket = open_[depth_ - 1];
  // The closing bracket is tested before the comma: [] and [1] end here, while in [1,] the comma
  // is taken first and the bracket then fails as a value.
  if (peek() == (bracket == '{' ? '}' : ']')) {
    ++at_;
    --depth_;
    kind_ = bracket == '{' ? Kind::EndObject : Kind::EndArray;
    state_ = State::AfterValue;
    return;
  }
  if (state_ == State::AfterValue) {
    if (peek() != ',') return unread();
    ++at_;
    skipSpace();
  }
  if (bracket == '{') return readKey();
  readValue();
}

void JsonEvents::readValue() {
  // A scalar leaves this state as it is; open() replaces it with Opened, which lets the first
  // member come without a comma.
  state_ = State::AfterValue;
  switch (peek()) {
    case '{':
      return open('{', Kind::BeginObject);
    case '[':
      return open('[', Kind::BeginArray);
    case '"':
      if (!readString()) return unread();
      kind_ = Kind::String;
      return;
    case 't':
      return readLiteral("true", Kind::Boolean, true);
    case 'f':
      return readLiteral("false", Kind::Boolean, false);
    case 'n':
      return readLiteral("null", Kind::Null, false);
    default:
      if (peek() == '-' || IsDigit(peek())) return readNumber();
      return unread();
  }
}

void JsonEvents::readKey() {
  if (peek() != '"' || !readString()) return unread();
  skipSpace();
  if (peek() != ':') return unread();
  ++at_;
  kind_ = Kind::Key;
  state_ = State::AfterKey;
}

void JsonEvents::open(char bracket, Kind kind) {
  // Checked before the write, since open_ has room for kMaxDepth brackets: a sixth nested
  // container stops the reading.
  if (depth_ == kMaxDepth) return unread();
  ++at_;
  open_[depth_++] = bracket;
  kind_ = kind;
  state_ = State::Opened;
}

void JsonEvents::readLiteral(std::string_view word, Kind kind, bool value) {
  // substr() clips at the end of the text, so a cut-off tru compares unequal. What follows the
  // word is left to the next advance(), which stops at the x of truex.
  if (in_.substr(at_, word.size()) != word) return unread();
  at_ += word.size();
  kind_ = kind;
  boolean_ = value;
}

bool JsonEvents::readString() {
  ++at_;  // the opening quote
  text_.clear();
  while (true) {
    // A run of plain ASCII goes in at once.
    const size_t from = at_;
    while (at_ < in_.size()) {
      const auto c = static_cast<unsigned char>(in_[at_]);
      if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
      ++at_;
    }
    text_.append(in_.data() + from, at_ - from);
    if (atEnd()) return false;
    const auto c = static_cast<unsigned char>(in_[at_]);
    if (c == '"') {
      ++at_;
      return true;
    }
    if (c < 0x20) return false;  // a control character must be escaped
    if (!(c == '\\' ? readEscape() : readUtf8())) return false;
  }
}

bool JsonEvents::readEscape() {
  ++at_;  // the backslash
  const char c = peek();
  // At the end of the text peek() gave '\0' and this steps one past the end; the default case then
  // refuses, and atEnd() still holds because it compares with >=.
  ++at_;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      text_ += c;
      return true;
    case 'b':
      text_ += '\b';
      return true;
    case 'f':
      text_ += '\f';
      return true;
    case 'n':
      text_ += '\n';
      return true;
    case 'r':
      text_ += '\r';
      return true;
    case 't':
      text_ += '\t';
      return true;
    case 'u':
      break;
    default:
      return false;
  }
  // Four hexadecimal digits from at_, or -1.
  const auto unit = [this]() -> int32_t {
    if (in_.size() - at_ < 4) return -1;
    int32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(in_[at_ + i]);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    at_ += 4;
    return value;
  };
  const int32_t first = unit();
  // A low surrogate cannot come first, and -1 stands for missing digits as well as for wrong ones.
  if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) return false;
  auto code = static_cast<char32_t>(first);
  if (first >= 0xD800 && first <= 0xDBFF) {
    // A high surrogate takes the low one of its pair.
    if (in_.substr(at_, 2) != "\\u") return false;
    at_ += 2;
    const int32_t second = unit();
    if (second < 0xDC00 || second > 0xDFFF) return false;
    code = 0x10000 + ((code - 0xD800) << 10) + static_cast<char32_t>(second - 0xDC00);
  }
  AppendUtf8(text_, code);
  return true;
}

// One character of well-formed UTF-8 (no overlong forms, no surrogates, none past U+10FFFF).
bool JsonEvents::readUtf8() {
  // Past the end this gives 0, which lies outside the continuation ranges, so a character cut off
  // by the end of the text is refused below.
  const auto byte = [this](size_t i) {
    return at_ + i < in_.size() ? static_cast<unsigned char>(in_[at_ + i]) : 0;
  };
  const unsigned char lead = byte(0);
  unsigned char low = 0x80, high = 0xBF;
  size_t length = 0;
  // C0 and C1 could only start overlong forms. The bounds on the second byte do the rest: E0 80 80
  // would be an overlong U+0000, and ED A0 80 the surrogate U+D800.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  const unsigned char second = byte(1);
  if (second < low || second > high) return false;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
  text_.append(in_.data() + at_, length);
  at_ += length;
  return true;
}

void JsonEvents::readNumber() {
  const size_t from = at_;
  const bool negative = peek() == '-';
  if (negative) ++at_;
  // A leading zero stands alone: in 012 the number ends after the 0, and the next advance() meets
  // the 1 and stops at Unread.
  if (peek() == '0') {
    ++at_;
  } else if (IsDigit(peek())) {
    while (IsDigit(peek())) ++at_;
  } else {
    return unread();
  }
  bool whole = true;
  if (peek() == '.') {
    whole = false;
    ++at_;
    if (!IsDigit(peek())) return unread();
    while (IsDigit(peek())) ++at_;
  }
  if (peek() == 'e' || peek() == 'E') {
    whole = false;
    ++at_;
    if (peek() == '+' || peek() == '-') ++at_;
    if (!IsDigit(peek())) return unread();
    while (IsDigit(peek())) ++at_;
  }
  // The form was checked above because from_chars also takes some that JSON does not have, such as
  // 012 or a bare "1.".
  const char* first = in_.data() + from;
  const char* last = in_.data() + at_;
  std::from_chars_result read{};
  if (!whole) {
    read = std::from_chars(first, last, real_);
    kind_ = Kind::Float;
  } else if (negative) {
    read = std::from_chars(first, last, integer_);
    kind_ = Kind::Integer;
  } else {
    read = std::from_chars(first, last, whole_);
    kind_ = Kind::Unsigned;
  }
  // A number out of range comes back as an error in ec: -9223372036854775808 still fits integer_,
  // while one less turns the kind set above into Unread.
  if (read.ec != std::errc() || read.ptr != last) unread();
}

void JsonEvents::skipSpace() {
  while (at_ < in_.size() &&
         (in_[at_] == ' ' || in_[at_] == '\t' || in_[at_] == '\n' || in_[at_] == '\r'))
    ++at_;
}

}  // namespace yanuva::protocol::detail
