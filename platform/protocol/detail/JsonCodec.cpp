#include "platform/protocol/detail/JsonCodec.h"

#include <sodium.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/protocol/ProtocolTexts.h"

namespace yanuva::protocol::detail {

namespace {

// Being noreturn, it can end a function that returns a value, with no dummy return after it.
[[noreturn]] void malformed(const std::string& reason) {
  throw EDatabaseError(UnicodeString::fromUtf8(text::kMalformed), reason);
}

const Json& arrayMember(const Json& object, const char* name) {
  const Json& value = member(object, name);
  if (!value.is_array()) malformed(std::string("'") + name + "' is not an array");
  return value;
}

int64_t integerOf(const Json& value, const char* what) {
  if (value.is_number_integer()) return value.get<int64_t>();
  malformed(std::string(what) + " is not an integer");
}

int32_t int32Of(const Json& value, const char* what) {
  int64_t n = integerOf(value, what);
  // Compared while still 64 bits wide: 2147483648 is refused here, where a direct narrowing would
  // turn it into a negative number.
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    malformed(std::string(what) + " is out of range");
  return static_cast<int32_t>(n);
}

double numberOf(const Json& value, const char* what) {
  // Whole numbers pass too, so a date sent as 45000 reads as 45000.0.
  if (value.is_number()) return value.get<double>();
  malformed(std::string(what) + " is not a number");
}

bool boolMember(const Json& object, const char* name) {
  const Json& value = member(object, name);
  if (!value.is_boolean()) malformed(std::string("'") + name + "' is not a boolean");
  return value.get<bool>();
}

std::string base64(const std::string& bytes) {
  // The length libsodium gives counts a terminating NUL: 5 bytes need 8 characters, so 9 are
  // reserved and the last is cut off below.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string unbase64(const std::string& text) {
  // Four characters give at most three bytes, and the extra 3 cover an incomplete last group. For
  // 8 characters there is room for 9 bytes, and the true length trims the rest.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at the first character it cannot use and may still
  // report success, so the end must also be compared with the end of the text to refuse trailing
  // characters.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    malformed("invalid base64");
  out.resize(length);
  return out;
}

// True when the bytes survive the trip to UTF-16 and back, so they may travel as text.
bool isPlainCp1252(const std::string& bytes) { return toCp1252(fromCp1252(bytes)) == bytes; }

struct FieldTypeName {
  TFieldType type;
  const char* name;
};

// Writing and reading both search this table, so the names are part of the message format, and a
// type without an entry is refused in both directions.
constexpr FieldTypeName kFieldTypes[] = {
    {TFieldType::ftUnknown, "Unknown"},     {TFieldType::ftString, "String"},
    {TFieldType::ftFixedChar, "FixedChar"}, {TFieldType::ftSmallint, "Smallint"},
    {TFieldType::ftInteger, "Integer"},     {TFieldType::ftFloat, "Float"},
    {TFieldType::ftDateTime, "DateTime"},   {TFieldType::ftBoolean, "Boolean"},
    {TFieldType::ftBlob, "Blob"},
};

Json valuesToJson(const std::vector<Variant>& values, const std::vector<FieldDef>& fields) {
  Json out = Json::array();
  for (size_t i = 0; i < values.size(); ++i) {
    // The modulo lets the values run on over several rows: with 3 fields, value 4 belongs to field
    // 1. An empty field list means that no value is a blob, and testing for it first avoids a
    // division by zero.
    bool blob = !fields.empty() && fields[i % fields.size()].type == TFieldType::ftBlob;
    out.push_back(toJson(values[i], blob));
  }
  return out;
}

// Needs no field list, unlike valuesToJson, because the JSON form of each value tells its kind.
std::vector<Variant> valuesFromJson(const Json& array) {
  std::vector<Variant> out;
  out.reserve(array.size());
  for (const Json& item : array) out.push_back(variantFromJson(item));
  return out;
}

Json fieldsToJson(const std::vector<FieldDef>& fields) {
  Json out = Json::array();
  for (const FieldDef& field : fields) out.push_back(toJson(field));
  return out;
}

std::vector<FieldDef> fieldsFromJson(const Json& array) {
  std::vector<FieldDef> out;
  for (const Json& item : array) out.push_back(fieldDefFromJson(item));
  return out;
}

Json doubleToJson(double v) {
  // JSON has no form for NaN or the infinities; dumped as plain numbers they would become null and
  // read back as Null.
  if (std::isnan(v)) return Json{{"double", "nan"}};
  if (std::isinf(v)) return Json{{"double", v > 0 ? "inf" : "-inf"}};
  return Json(v);
}

// Nested arrays deeper than this are refused, so a hostile body cannot exhaust the stack.
constexpr int kMaxArrayDepth = 16;

// Declared ahead because taggedFromJson and valueAt call each other for nested arrays.
Variant valueAt(const Json& json, int depth);

Variant taggedFromJson(const Json& json, int depth) {
  // An array has its low bound as a second member, so two members pass only when one is that tag;
  // a smallint beside a date is refused.
  if (json.size() != 1 && !(json.size() == 2 && json.contains("array")))
    malformed("a tagged value has one tag");
  if (json.contains("empty")) return Variant();
  if (auto it = json.find("smallint"); it != json.end()) {
    int64_t n = integerOf(*it, "smallint");
    if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
      malformed("smallint is out of range");
    return Variant(static_cast<int16_t>(n));
  }
  if (auto it = json.find("ansi"); it != json.end()) {
    if (!it->is_string()) malformed("ansi is not a string");
    return Variant(AnsiString::fromUtf8(it->get<std::string>()));
  }
  if (auto it = json.find("bytes"); it != json.end()) {
    if (!it->is_string()) malformed("bytes is not a string");
    return Variant(AnsiString(unbase64(it->get<std::string>())));
  }
  if (auto it = json.find("date"); it != json.end())
    return Variant::fromDateTime(numberOf(*it, "date"));
  if (auto it = json.find("double"); it != json.end()) {
    // A tag value that is not a string leaves this empty, matches none of the names and is refused
    // below.
    std::string text = it->is_string() ? it->get<std::string>() : std::string();
    if (text == "nan") return Variant(std::numeric_limits<double>::quiet_NaN());
    if (text == "inf") return Variant(std::numeric_limits<double>::infinity());
    if (text == "-inf") return Variant(-std::numeric_limits<double>::infinity());
    malformed("unknown special double");
  }
  if (auto it = json.find("array"); it != json.end()) {
    if (!it->is_array()) malformed("array is not an array");
    int low = int32Of(member(json, "low"), "low");
    // The sum is done in 64 bits so that it cannot wrap: two items from low 2147483647 would end
    // at 2147483648, which is refused.
    if (it->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
        static_cast<int64_t>(low) + static_cast<int64_t>(it->size()) - 1 >
            std::numeric_limits<int32_t>::max())
      malformed("array bounds out of range");
    // An empty array ends one below its start, so low 0 gives high -1. At the smallest 32-bit low
    // that end no longer fits, which the next check catches.
    const int64_t high = static_cast<int64_t>(low) + static_cast<int64_t>(it->size()) - 1;
    if (high < std::numeric_limits<int32_t>::min()) malformed("array bounds out of range");
    Variant array = Variant::array(low, static_cast<int>(high));
    int index = low;
    // The outermost array has depth 0, so 16 nested levels pass and the 17th is refused.
    if (depth >= kMaxArrayDepth) malformed("arrays nested too deeply");
    for (const Json& item : *it) array.at(index++) = valueAt(item, depth + 1);
    return array;
  }
  malformed("unknown value tag");
}

}  // namespace

// The flag affects AnsiText only, but it is handed down to array items, so text inside an array is
// treated the same way.
Json toJson(const Variant& value, bool asBytes) {
  switch (value.type()) {
    case VarType::Empty:
      // The 0 is a filler: the reader looks only for the tag.
      return Json{{"empty", 0}};
    case VarType::Null:
      return Json(nullptr);
    case VarType::SmallInt:
      // Tagged because a plain number would come back as Integer.
      return Json{{"smallint", value.toSmallInt()}};
    case VarType::Integer:
      return Json(value.toInt());
    case VarType::Double:
      // A whole value such as 2.0 is dumped with its fraction, so it returns as Double and not as
      // Integer.
      return doubleToJson(value.toDouble());
    case VarType::Boolean:
      return Json(value.toBool());
    case VarType::String:
      return Json(value.toString().toUtf8());
    case VarType::AnsiText: {
      AnsiString text = value.toAnsi();
      // Bytes that would change on the way through UTF-16 go as base64, which brings them back
      // unchanged; asBytes skips the test and always takes that form.
      if (asBytes || !isPlainCp1252(text.bytes())) return Json{{"bytes", base64(text.bytes())}};
      return Json{{"ansi", text.toUnicode().toUtf8()}};
    }
    case VarType::Date:
      return Json{{"date", value.toDateTime()}};
    case VarType::Array: {
      Json items = Json::array();
      for (int i = value.arrayLowBound(); i <= value.arrayHighBound(); ++i)
        items.push_back(toJson(value.at(i), asBytes));
      return Json{{"array", std::move(items)}, {"low", value.arrayLowBound()}};
    }
  }
  malformed("unknown variant kind");
}

// Nesting is counted afresh for each value, so the items of a row do not add to one another's
// depth.
Variant variantFromJson(const Json& json) { return valueAt(json, 0); }

namespace {

Variant valueAt(const Json& json, int depth) {
  switch (json.type()) {
    case Json::value_t::null:
      return Variant::Null();
    case Json::value_t::boolean:
      return Variant(json.get<bool>());
    case Json::value_t::number_integer:
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // both cases are needed. A number such as 3000000000 is refused, not widened to Double.
    case Json::value_t::number_unsigned:
      return Variant(int32Of(json, "integer"));
    case Json::value_t::number_float:
      return Variant(json.get<double>());
    case Json::value_t::string:
      return Variant(UnicodeString::fromUtf8(json.get<std::string>()));
    case Json::value_t::object:
      return taggedFromJson(json, depth);
    // A bare JSON array lands here too, since an array value must come tagged with its low bound.
    default:
      malformed("not a value");
  }
}

}  // namespace

const char* fieldTypeName(TFieldType type) {
  for (const auto& entry : kFieldTypes)
    if (entry.type == type) return entry.name;
  malformed("unknown field type");
}

Json toJson(TFieldType type) { return Json(fieldTypeName(type)); }

// Answers with nothing for an unknown name and leaves it to the caller to raise, as
// fieldTypeFromJson does.
std::optional<TFieldType> fieldTypeOfName(std::string_view name) {
  for (const auto& entry : kFieldTypes)
    if (name == entry.name) return entry.type;
  return std::nullopt;
}

TFieldType fieldTypeFromJson(const Json& json) {
  if (json.is_string())
    if (auto type = fieldTypeOfName(json.get_ref<const std::string&>())) return *type;
  // Reached both for a value that is not a string and for a name not in the table.
  malformed("unknown field type");
}

Json toJson(const FieldDef& field) {
  return Json{{"name", field.name},
              {"type", toJson(field.type)},
              {"size", field.size},
              {"required", field.required}};
}

FieldDef fieldDefFromJson(const Json& json) {
  FieldDef field;
  field.name = stringMember(json, "name");
  field.type = fieldTypeFromJson(member(json, "type"));
  field.size = int32Of(member(json, "size"), "size");
  field.required = boolMember(json, "required");
  return field;
}

DataPacket dataPacketFromJson(const Json& json) {
  DataPacket packet;
  packet.fields = fieldsFromJson(arrayMember(json, "fields"));
  const Json& rows = arrayMember(json, "rows");
  // Without this check, empty rows would match an empty field list and be dropped unnoticed.
  if (packet.fields.empty() && !rows.empty()) malformed("rows without fields");
  packet.values.reserve(rows.size() * packet.fields.size());
  for (const Json& row : rows) {
    // The rows are laid end to end in one vector, so a short or long row would shift all that
    // follow. With 2 fields, row 1 starts at index 2.
    if (!row.is_array() || row.size() != packet.fields.size())
      malformed("a row does not match the fields");
    for (const Json& item : row) packet.values.push_back(variantFromJson(item));
  }
  return packet;
}

Json toJson(const ChangeRecord& change) {
  // Anything but Insert and Modify is written as a delete, so a new kind needs a branch here and
  // in changeRecordFromJson.
  const char* kind = change.kind == ChangeKind::Insert   ? "insert"
                     : change.kind == ChangeKind::Modify ? "modify"
                                                         : "delete";
  // The fields go along with both value lists so that valuesToJson can send blob columns as
  // base64.
  return Json{{"kind", kind},
              {"fields", fieldsToJson(change.fields)},
              {"old", valuesToJson(change.oldValues, change.fields)},
              {"new", valuesToJson(change.newValues, change.fields)}};
}

ChangeRecord changeRecordFromJson(const Json& json) {
  ChangeRecord change;
  std::string kind = stringMember(json, "kind");
  if (kind == "insert")
    change.kind = ChangeKind::Insert;
  else if (kind == "modify")
    change.kind = ChangeKind::Modify;
  else if (kind == "delete")
    change.kind = ChangeKind::Delete;
  else
    malformed("unknown change kind");
  change.fields = fieldsFromJson(arrayMember(json, "fields"));
  change.oldValues = valuesFromJson(arrayMember(json, "old"));
  change.newValues = valuesFromJson(arrayMember(json, "new"));
  return change;
}

Json toJson(const SignOnRequest& request) {
  Json json{{"alias", request.alias}, {"user", request.user}, {"password", request.password}};
  if (!request.deviceToken.empty()) json["deviceToken"] = request.deviceToken;
  return json;
}

SignOnRequest signOnRequestFromJson(const Json& json) {
  SignOnRequest request{stringMember(json, "alias"), stringMember(json, "user"),
                        stringMember(json, "password")};
  request.deviceToken = optionalStringMember(json, "deviceToken");
  return request;
}

Json toJson(const SessionInfo& info) {
  Json json{
      {"token", info.token}, {"serverName", info.serverName}, {"serverGuid", info.serverGuid}};
  if (!info.deviceToken.empty()) json["deviceToken"] = info.deviceToken;
  return json;
}

SessionInfo sessionInfoFromJson(const Json& json) {
  return SessionInfo{stringMember(json, "token"), stringMember(json, "serverName"),
                     stringMember(json, "serverGuid"), optionalStringMember(json, "deviceToken")};
}

ParamValue paramValueFromJson(const Json& json) {
  ParamValue param;
  param.name = stringMember(json, "name");
  param.type = fieldTypeFromJson(member(json, "type"));
  param.value = variantFromJson(member(json, "value"));
  return param;
}

std::vector<ParamValue> paramValuesFromJson(const Json& json) {
  // Checked here because the caller passes the array itself, not the object that holds it as
  // arrayMember expects.
  if (!json.is_array()) malformed("parameters are not an array");
  std::vector<ParamValue> out;
  for (const Json& item : json) out.push_back(paramValueFromJson(item));
  return out;
}

Json toJson(const MethodCall& call) {
  // Arguments have no field definitions, so the empty list turns blob treatment off and 8-bit text
  // goes as base64 only when it is not plain cp1252.
  return Json{{"name", call.name}, {"args", valuesToJson(call.args, {})}};
}

MethodCall methodCallFromJson(const Json& json) {
  return MethodCall{stringMember(json, "name"), valuesFromJson(arrayMember(json, "args"))};
}

Json toJson(const MethodResult& result) {
  return Json{{"args", valuesToJson(result.args, {})}, {"result", toJson(result.result)}};
}

MethodResult methodResultFromJson(const Json& json) {
  // The member must be present even when there is no result: a JSON null reads as Null, while a
  // missing member is refused.
  return MethodResult{valuesFromJson(arrayMember(json, "args")),
                      variantFromJson(member(json, "result"))};
}

Json errorJson(const UnicodeString& message, const std::string& reason) {
  Json error{{"message", message.toUtf8()}};
  if (!reason.empty()) error["reason"] = reason;
  return Json{{"error", std::move(error)}};
}

void raiseIfError(const Json& json) {
  // Only an object with an error member counts as a refusal; an empty object, for one, returns
  // quietly.
  if (!json.is_object()) return;
  auto it = json.find("error");
  if (it == json.end()) return;
  const UnicodeString message = UnicodeString::fromUtf8(stringMember(*it, "message"));
  const std::string reason = it->contains("reason") ? stringMember(*it, "reason") : std::string();
  // The second argument is the detail, which malformed fills; the server's reason goes third, so
  // the two stay apart.
  throw EDatabaseError(message, {}, reason);
}

std::string dump(const Json& json) {
  // The -1 keeps the text on one line. With the replace handler invalid UTF-8 becomes the
  // replacement character, where the default handler would throw.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json parse(std::string_view text) {
  // The false turns the parser's own exceptions off, so bad text comes back as a discarded value
  // and is reported through malformed like other refusals.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) malformed("not JSON");
  return json;
}

// The reference points into the given tree and must not outlive it, so a temporary must not be
// passed if the result is kept.
const Json& member(const Json& object, const char* name) {
  // Tested apart from the look-up so that the detail tells a wrong container from a missing
  // member.
  if (!object.is_object()) malformed(std::string("expected an object holding '") + name + "'");
  auto it = object.find(name);
  if (it == object.end()) malformed(std::string("missing '") + name + "'");
  return *it;
}

std::string stringMember(const Json& object, const char* name) {
  const Json& value = member(object, name);
  if (!value.is_string()) malformed(std::string("'") + name + "' is not a string");
  return value.get<std::string>();
}

std::string optionalStringMember(const Json& object, const char* name) {
  return object.is_object() && object.contains(name) ? stringMember(object, name) : std::string();
}

}  // namespace yanuva::protocol::detail
