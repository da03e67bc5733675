#include "platform/protocol/detail/JsonReader.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/protocol/detail/JsonCodec.h"
#include "platform/protocol/detail/JsonEvents.h"

namespace yanuva::protocol::detail {

namespace {

// Reads a text's events front to back; each step is false when the form is not the
// writer's.
class Cursor {
 public:
  using Kind = JsonEvents::Kind;
  explicit Cursor(std::string_view text) : events_(text) {}

  bool at(Kind kind) const { return events_.kind() == kind; }
  // Advances only past a kind it has matched. No caller asks for End or Unread, which keeps the
  // precondition of advance().
  bool take(Kind kind) {
    if (!at(kind)) return false;
    events_.advance();
    return true;
  }
  bool key(std::string_view name) {
    if (!at(Kind::Key) || events_.text() != name) return false;
    events_.advance();
    return true;
  }
  bool string(std::string& out) {
    if (!at(Kind::String)) return false;
    // The text is moved out before advance(), which may fill the same buffer with the next key.
    out = events_.takeText();
    events_.advance();
    return true;
  }
  // A JSON integer within [low, high].
  bool integer(int64_t low, int64_t high, int64_t& out) {
    if (at(Kind::Integer)) {
      out = events_.integer();
    } else if (at(Kind::Unsigned)) {
      // Compared before the cast, because 18446744073709551615 would turn into -1 and could pass
      // the range check below. This needs a high that is not negative.
      if (events_.whole() > static_cast<uint64_t>(high)) return false;
      out = static_cast<int64_t>(events_.whole());
    } else {
      return false;
    }
    // out is already written when this refuses, so callers may use it only after true.
    if (out < low || out > high) return false;
    events_.advance();
    return true;
  }
  bool boolean(bool& out) {
    if (!at(Kind::Boolean)) return false;
    out = events_.boolean();
    events_.advance();
    return true;
  }
  bool fieldType(TFieldType& out) {
    std::optional<TFieldType> type;
    if (!at(Kind::String) || !(type = fieldTypeOfName(events_.text()))) return false;
    out = *type;
    events_.advance();
    return true;
  }
  // A value of the usual kinds, as variantFromJson gives it.
  bool value(Variant& out) {
    if (take(Kind::Null)) {
      out = Variant::Null();
      return true;
    }
    if (at(Kind::Boolean)) {
      out = Variant(events_.boolean());
      events_.advance();
      return true;
    }
    if (at(Kind::Float)) {
      out = Variant(events_.real());
      events_.advance();
      return true;
    }
    int64_t number = 0;
    // A whole number beyond 32 bits, such as 3000000000 against a limit of 2147483647, makes the
    // whole text refused instead of being cut to fit.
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
    // A tagged object has exactly one member: after its value only EndObject is accepted, so
    // another tag or a second member yields false.
    if (!take(Kind::BeginObject)) return false;
    if (key("ansi")) {
      if (!string(text)) return false;
      out = Variant(AnsiString::fromUtf8(std::move(text)));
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
  bool done() const { return at(Kind::End); }

 private:
  JsonEvents events_;
};

bool ReadField(Cursor& in, FieldDef& field) {
  using Kind = JsonEvents::Kind;
  // Cursor::integer works in 64 bits; the range asked for is that of int32_t, so the cast at the
  // end loses nothing.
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
  using Kind = JsonEvents::Kind;
  return in.take(Kind::BeginObject) && in.key("name") && in.string(param.name) && in.key("type") &&
         in.fieldType(param.type) && in.key("value") && in.value(param.value) &&
         in.take(Kind::EndObject);
}

// A `T` that `read` fills from the whole of `text`; nothing when it does not take it all.
template <typename T, typename Read>
std::optional<T> ReadWhole(std::string_view text, Read read) {
  Cursor in(text);
  T value;
  // done() refuses anything but space after the message, such as a second object, which the
  // message's reader would not notice.
  if (!read(in, value) || !in.done()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<StatementRequest> readStatementRequest(std::string_view text) {
  return ReadWhole<StatementRequest>(text, [](Cursor& in, StatementRequest& request) {
    using Kind = JsonEvents::Kind;
    std::string commandText;
    if (!in.take(Kind::BeginObject) || !in.key("commandText") || !in.string(commandText) ||
        !in.key("params") || !in.take(Kind::BeginArray))
      return false;
    while (!in.take(Kind::EndArray))
      if (!ReadParam(in, request.params.emplace_back())) return false;
    if (!in.key("provider") || !in.string(request.provider)) return false;
    if (!in.take(Kind::EndObject) &&
        (!in.key("requestId") || !in.string(request.requestId) || !in.take(Kind::EndObject)))
      return false;
    request.commandText = UnicodeString::fromUtf8(commandText);
    return true;
  });
}

std::optional<DataPacket> readPacket(std::string_view text) {
  return ReadWhole<DataPacket>(text, [](Cursor& in, DataPacket& packet) {
    using Kind = JsonEvents::Kind;
    if (!in.take(Kind::BeginObject) || !in.key("fields") || !in.take(Kind::BeginArray))
      return false;
    while (!in.take(Kind::EndArray))
      if (!ReadField(in, packet.fields.emplace_back())) return false;
    if (!in.key("rows") || !in.take(Kind::BeginArray)) return false;
    while (!in.take(Kind::EndArray)) {
      // The values form one flat list, so a row without columns would add nothing to it and leave
      // no trace; such a packet is refused.
      if (packet.fields.empty() || !in.take(Kind::BeginArray)) return false;
      for (size_t f = 0; f < packet.fields.size(); ++f)
        if (!in.value(packet.values.emplace_back())) return false;
      // With 3 fields, a row of 2 values fails in value() on its closing bracket and a row of 4
      // fails here. Without this, the values of later rows would shift to other columns.
      if (!in.take(Kind::EndArray)) return false;
    }
    return in.take(Kind::EndObject);
  });
}

}  // namespace yanuva::protocol::detail
