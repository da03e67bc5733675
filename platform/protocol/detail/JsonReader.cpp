#include "platform/protocol/detail/JsonReader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/protocol/detail/JsonCodec.h"
#include "platform/rtl/Ascii.h"

namespace yanuva::protocol::detail {

namespace {

// One event of the parse, as the SAX reader reports it.
struct Token {
  enum class Kind : uint8_t {
    Null,
    Boolean,
    Integer,
    Unsigned,
    Float,
    String,
    Key,
    BeginObject,
    EndObject,
    BeginArray,
    EndArray
  };
  Kind kind;
  bool boolean = false;
  int64_t integer = 0;
  uint64_t whole = 0;
  double real = 0;
  std::string text;
};

// Gathers the events of a parse; stops it at an error or past the messages' depth.
class Tokens {
 public:
  using Kind = Token::Kind;
  static constexpr int kMaxDepth = 5;

  bool null() { return add(Kind::Null); }
  bool boolean(bool value) {
    tokens_.push_back(Token{Kind::Boolean, value});
    return true;
  }
  bool number_integer(int64_t value) {
    tokens_.push_back(Token{Kind::Integer, false, value});
    return true;
  }
  bool number_unsigned(uint64_t value) {
    tokens_.push_back(Token{Kind::Unsigned, false, 0, value});
    return true;
  }
  bool number_float(double value, const std::string&) {
    tokens_.push_back(Token{Kind::Float, false, 0, 0, value});
    return true;
  }
  bool string(std::string& value) { return text(Kind::String, value); }
  bool binary(Json::binary_t&) { return false; }
  bool key(std::string& value) { return text(Kind::Key, value); }
  bool start_object(size_t) { return open(Kind::BeginObject); }
  bool end_object() { return close(Kind::EndObject); }
  bool start_array(size_t) { return open(Kind::BeginArray); }
  bool end_array() { return close(Kind::EndArray); }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  std::vector<Token>& list() { return tokens_; }

 private:
  bool add(Kind kind) {
    tokens_.push_back(Token{kind});
    return true;
  }
  bool text(Kind kind, std::string& value) {
    tokens_.push_back(Token{kind});
    tokens_.back().text = std::move(value);
    return true;
  }
  bool open(Kind kind) {
    if (++depth_ > kMaxDepth) return false;
    return add(kind);
  }
  bool close(Kind kind) {
    --depth_;
    return add(kind);
  }

  std::vector<Token> tokens_;
  int depth_ = 0;
};

// The tokens of `text`, or none when it is no JSON or deeper than the messages go.
std::optional<std::vector<Token>> Tokenized(std::string_view text) {
  Tokens tokens;
  if (!Json::sax_parse(text, &tokens)) return std::nullopt;
  return std::move(tokens.list());
}

// Reads a token list front to back; each step is false when the form is not the writer's.
class Cursor {
 public:
  using Kind = Token::Kind;
  explicit Cursor(std::vector<Token>& tokens) : tokens_(tokens) {}

  bool at(Kind kind) const { return next_ < tokens_.size() && tokens_[next_].kind == kind; }
  bool take(Kind kind) {
    if (!at(kind)) return false;
    ++next_;
    return true;
  }
  bool key(std::string_view name) {
    if (!at(Kind::Key) || tokens_[next_].text != name) return false;
    ++next_;
    return true;
  }
  bool string(std::string& out) {
    if (!at(Kind::String)) return false;
    out = std::move(tokens_[next_++].text);
    return true;
  }
  // A JSON integer within [low, high].
  bool integer(int64_t low, int64_t high, int64_t& out) {
    if (at(Kind::Integer)) {
      out = tokens_[next_].integer;
    } else if (at(Kind::Unsigned)) {
      if (tokens_[next_].whole > static_cast<uint64_t>(high)) return false;
      out = static_cast<int64_t>(tokens_[next_].whole);
    } else {
      return false;
    }
    if (out < low || out > high) return false;
    ++next_;
    return true;
  }
  bool boolean(bool& out) {
    if (!at(Kind::Boolean)) return false;
    out = tokens_[next_++].boolean;
    return true;
  }
  bool fieldType(TFieldType& out) {
    std::optional<TFieldType> type;
    if (!at(Kind::String) || !(type = fieldTypeOfName(tokens_[next_].text))) return false;
    out = *type;
    ++next_;
    return true;
  }
  // A value of the usual kinds, as variantFromJson gives it.
  bool value(Variant& out) {
    if (take(Kind::Null)) {
      out = Variant::Null();
      return true;
    }
    if (at(Kind::Boolean)) {
      out = Variant(tokens_[next_++].boolean);
      return true;
    }
    if (at(Kind::Float)) {
      out = Variant(tokens_[next_++].real);
      return true;
    }
    int64_t number = 0;
    if (at(Kind::Integer) || at(Kind::Unsigned)) {
      if (!integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                   number))
        return false;
      out = Variant(static_cast<int32_t>(number));
      return true;
    }
    std::string text;
    if (string(text)) {
      out = Variant(UnicodeString::fromUtf8(text));
      return true;
    }
    if (!take(Kind::BeginObject)) return false;
    if (key("ansi")) {
      if (!string(text)) return false;
      out = Variant(IsAscii(text) ? AnsiString(std::move(text))
                                  : AnsiString::fromUnicode(UnicodeString::fromUtf8(text)));
    } else if (key("smallint")) {
      if (!integer(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(),
                   number))
        return false;
      out = Variant(static_cast<int16_t>(number));
    } else {
      return false;
    }
    return take(Kind::EndObject);
  }
  bool done() const { return next_ == tokens_.size(); }

 private:
  std::vector<Token>& tokens_;
  size_t next_ = 0;
};

bool ReadField(Cursor& in, FieldDef& field) {
  using Kind = Token::Kind;
  int64_t size = 0;
  if (!in.take(Kind::BeginObject) || !in.key("name") || !in.string(field.name) ||
      !in.key("required") || !in.boolean(field.required) || !in.key("size") ||
      !in.integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), size) ||
      !in.key("type") || !in.fieldType(field.type) || !in.take(Kind::EndObject))
    return false;
  field.size = static_cast<int32_t>(size);
  return true;
}

bool ReadParam(Cursor& in, ParamValue& param) {
  using Kind = Token::Kind;
  return in.take(Kind::BeginObject) && in.key("name") && in.string(param.name) && in.key("type") &&
         in.fieldType(param.type) && in.key("value") && in.value(param.value) &&
         in.take(Kind::EndObject);
}

// A `T` that `read` fills from the whole of `text`; nothing when it does not take it all.
template <typename T, typename Read>
std::optional<T> ReadWhole(std::string_view text, Read read) {
  auto tokens = Tokenized(text);
  if (!tokens) return std::nullopt;
  Cursor in(*tokens);
  T value;
  if (!read(in, value) || !in.done()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<StatementRequest> readStatementRequest(std::string_view text) {
  return ReadWhole<StatementRequest>(text, [](Cursor& in, StatementRequest& request) {
    using Kind = Token::Kind;
    std::string commandText;
    if (!in.take(Kind::BeginObject) || !in.key("commandText") || !in.string(commandText) ||
        !in.key("params") || !in.take(Kind::BeginArray))
      return false;
    while (!in.take(Kind::EndArray))
      if (!ReadParam(in, request.params.emplace_back())) return false;
    if (!in.key("provider") || !in.string(request.provider) || !in.take(Kind::EndObject))
      return false;
    request.commandText = UnicodeString::fromUtf8(commandText);
    return true;
  });
}

std::optional<DataPacket> readPacket(std::string_view text) {
  return ReadWhole<DataPacket>(text, [](Cursor& in, DataPacket& packet) {
    using Kind = Token::Kind;
    if (!in.take(Kind::BeginObject) || !in.key("fields") || !in.take(Kind::BeginArray))
      return false;
    while (!in.take(Kind::EndArray))
      if (!ReadField(in, packet.fields.emplace_back())) return false;
    if (!in.key("rows") || !in.take(Kind::BeginArray)) return false;
    while (!in.take(Kind::EndArray)) {
      if (packet.fields.empty() || !in.take(Kind::BeginArray)) return false;
      for (size_t f = 0; f < packet.fields.size(); ++f)
        if (!in.value(packet.values.emplace_back())) return false;
      if (!in.take(Kind::EndArray)) return false;
    }
    return in.take(Kind::EndObject);
  });
}

}  // namespace yanuva::protocol::detail
