#pragma once
// JsonEvents: a JSON text read one event at a time (a value, a key, a container's start or
// end), front to back, without a document. It reads what nlohmann's parser accepts and
// reads it to the same values, except for forms the messages written here never take:
// integers beyond 64 bits, numbers out of a double's range, a byte-order mark, nesting
// deeper than kMaxDepth. There, as at any fault of the text, it stops at Unread, and the
// caller reads the text through its document, which accepts or refuses it.
// Internal to yprotocol. Thread rule: one thread per reader; the text outlives it.

#include <cstdint>
#include <string>
#include <string_view>

namespace yanuva::protocol::detail {

class JsonEvents {
 public:
  enum class Kind : uint8_t {
    Null,
    Boolean,
    Integer,   // a negative whole number: integer()
    Unsigned,  // a whole number of no sign: whole()
    Float,     // a number with a fraction or an exponent: real()
    String,    // text()
    Key,       // text(); the member's value follows
    BeginObject,
    EndObject,
    BeginArray,
    EndArray,
    End,     // the whole text was read
    Unread,  // the text is not JSON or not of the forms read here; stays so
  };
  static constexpr int kMaxDepth = 5;

  // Reads the first event.
  explicit JsonEvents(std::string_view text);

  Kind kind() const { return kind_; }
  bool boolean() const { return boolean_; }
  int64_t integer() const { return integer_; }
  uint64_t whole() const { return whole_; }
  double real() const { return real_; }
  const std::string& text() const { return text_; }
  // The string or key's text, moved out.
  std::string takeText() { return std::move(text_); }

  // Reads the next event. Requires: kind() is neither End nor Unread.
  void advance();

 private:
  enum class State : uint8_t { Opened, AfterKey, AfterValue };

  void readValue();
  void readKey();
  bool readString();
  bool readEscape();
  bool readUtf8();
  void readNumber();
  void readLiteral(std::string_view word, Kind kind, bool value);
  void open(char bracket, Kind kind);
  void skipSpace();
  void unread() { kind_ = Kind::Unread; }
  char peek() const { return at_ < in_.size() ? in_[at_] : '\0'; }
  bool atEnd() const { return at_ >= in_.size(); }

  std::string_view in_;
  size_t at_ = 0;
  Kind kind_ = Kind::Unread;
  State state_ = State::Opened;
  char open_[kMaxDepth] = {};  // the open containers' brackets, innermost last
  int depth_ = 0;
  bool boolean_ = false;
  int64_t integer_ = 0;
  uint64_t whole_ = 0;
  double real_ = 0;
  std::string text_;
};

}  // namespace yanuva::protocol::detail
