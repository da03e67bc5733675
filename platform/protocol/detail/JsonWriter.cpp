/*
 * Builds the text of a packet or of a statement request by appending to one string, front to back.
 * Literal pieces carry the punctuation and the member names, already in alphabetical order, and
 * the small writers add what varies between them. Plain cases are formatted here; the others go
 * through the codec's dump(), whose text is appended at the same place.
 */
#include "platform/protocol/detail/JsonWriter.h"

#include <charconv>
#include <string_view>

#include "platform/protocol/detail/JsonCodec.h"
#include "platform/rtl/Ascii.h"

namespace yanuva::protocol::detail {

namespace {

// A JSON string of `text`. ASCII is escaped here as dump() escapes it; any other text goes
// through dump(), which also replaces what is not UTF-8.
void WriteString(std::string& out, std::string_view text) {
  // Decided before anything is appended, because dump() supplies its own quotes.
  if (!IsAscii(text)) {
    out += dump(Json(std::string(text)));
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void WriteInteger(std::string& out, int64_t value) {
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars has room and
  // its error code needs no check.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void WriteValue(std::string& out, const Variant& value, bool asBytes) {
  switch (value.type()) {
    case VarType::Null:
      out += "null";
      return;
    case VarType::Integer:
      WriteInteger(out, value.toInt());
      return;
    case VarType::SmallInt:
      out += "{\"smallint\":";
      WriteInteger(out, value.toSmallInt());
      out += '}';
      return;
    case VarType::Boolean:
      out += value.toBool() ? "true" : "false";
      return;
    // The text Hola becomes {"ansi":"Hola"}. With asBytes set, or with a byte beyond ASCII, the
    // case breaks out to the document form after the switch.
    case VarType::AnsiText:
      // ASCII is plain code page 1252 text and its own UTF-8.
      if (const std::string* bytes = value.ansiBytes(); !asBytes && IsAscii(*bytes)) {
        out += "{\"ansi\":";
        WriteString(out, *bytes);
        out += '}';
        return;
      }
      break;
    default:
      break;
  }
  out += dump(toJson(value, asBytes));
}

// ReadField accepts these members in this order only, so the two have to change together.
void WriteField(std::string& out, const FieldDef& field) {
  out += "{\"name\":";
  WriteString(out, field.name);
  out += field.required ? ",\"required\":true,\"size\":" : ",\"required\":false,\"size\":";
  WriteInteger(out, field.size);
  out += ",\"type\":\"";
  // The name goes in without escaping, so no field type's name may hold a quote, a backslash or a
  // control character.
  out += fieldTypeName(field.type);
  out += "\"}";
}

}  // namespace

std::string writePacket(const DataPacket& packet) {
  std::string out = "{\"fields\":[";
  for (size_t f = 0; f < packet.fields.size(); ++f) {
    if (f > 0) out += ',';
    WriteField(out, packet.fields[f]);
  }
  out += "],\"rows\":[";
  const size_t width = packet.fields.size();
  for (size_t r = 0; r < packet.rowCount(); ++r) {
    // Rows carry no names, only values in the order of the fields: two integer columns and two
    // rows give [[1,2],[3,4]].
    out += r > 0 ? ",[" : "[";
    for (size_t f = 0; f < width; ++f) {
      if (f > 0) out += ',';
      // The column's type decides the form, so ASCII text in a blob column does not travel as
      // ansi.
      WriteValue(out, packet.value(r, f), packet.fields[f].type == TFieldType::ftBlob);
    }
    out += ']';
  }
  out += "]}";
  return out;
}

std::string writeStatementRequest(const std::string& provider, const UnicodeString& commandText,
                                  const std::vector<ParamValue>& params) {
  // readStatementRequest expects commandText, params and provider in just this order.
  std::string out = "{\"commandText\":";
  WriteString(out, commandText.toUtf8());
  out += ",\"params\":[";
  for (size_t p = 0; p < params.size(); ++p) {
    const ParamValue& param = params[p];
    out += p > 0 ? ",{\"name\":" : "{\"name\":";
    WriteString(out, param.name);
    out += ",\"type\":\"";
    out += fieldTypeName(param.type);
    out += "\",\"value\":";
    WriteValue(out, param.value, param.type == TFieldType::ftBlob);
    out += '}';
  }
  out += "],\"provider\":";
  WriteString(out, provider);
  out += '}';
  return out;
}

}  // namespace yanuva::protocol::detail
