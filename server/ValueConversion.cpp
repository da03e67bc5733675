#include "server/ValueConversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/Exceptions.h"
#include "server/ServerTexts.h"

namespace zuvararu {

namespace {

using namespace std::chrono;

constexpr int64_t kMsPerDay = 86400000;
// 1899-12-30, day 0 of TDateTime.
const sys_days kEpoch = sys_days(year(1899) / December / 30);
// The first day of the year 1 and the day after the last of the year 9999.
const int64_t kFirstDay = (sys_days(year(1) / January / 1) - kEpoch).count();
const int64_t kEndDay = (sys_days(year(10000) / January / 1) - kEpoch).count();
// Integers a double holds exactly.
constexpr int64_t kExactInDouble = int64_t{1} << 53;

// A number for the log, with a decimal point in every locale (std::to_string follows the
// process's).
std::string NumberText(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

EDatabaseError Refused(const std::string& field, const char* what, std::string detail) {
  return EDatabaseError(UnicodeString::fromUtf8(server_text::kFieldValue + field + " " + what),
                        std::move(detail));
}
EDatabaseError NotWhole(const std::string& field, std::string detail) {
  return Refused(field, server_text::kNotWhole, std::move(detail));
}
EDatabaseError OutOfRange(const std::string& field, std::string detail) {
  return Refused(field, server_text::kOutOfRange, std::move(detail));
}
EDatabaseError NotNumber(const std::string& field, std::string detail) {
  return Refused(field, server_text::kNotNumber, std::move(detail));
}
EDatabaseError BadDate(const std::string& field, std::string detail) {
  return Refused(field, server_text::kBadDate, std::move(detail));
}

// `value` when a field of `type` (Smallint or Integer) holds it.
int64_t InRange(int64_t value, TFieldType type, const std::string& field) {
  const bool small = type == TFieldType::ftSmallint;
  const int64_t low =
      small ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
  const int64_t high =
      small ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
  if (value < low || value > high) throw OutOfRange(field, std::to_string(value));
  return value;
}

// The whole number `d` is, when a field of `type` holds it.
int64_t WholeInRange(double d, TFieldType type, const std::string& field) {
  if (!std::isfinite(d)) throw NotNumber(field, "not finite");
  if (std::trunc(d) != d) throw NotWhole(field, NumberText(d));
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<int32_t>::max()) + 1)
    throw OutOfRange(field, NumberText(d));
  return InRange(static_cast<int64_t>(d), type, field);
}

double Finite(double d, const std::string& field) {
  if (!std::isfinite(d)) throw NotNumber(field, "not finite");
  return d;
}

// The double an integer of the database is, when it is exact.
double ExactDouble(int64_t v, const std::string& field) {
  if (v > kExactInDouble || v < -kExactInDouble) throw OutOfRange(field, std::to_string(v));
  return static_cast<double>(v);
}

bool FitsInteger(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// A parameter's number for an integer field; texts and fractions that are not whole are
// refused rather than rounded.
int64_t IntegerOf(const Variant& value, TFieldType type, const std::string& field) {
  switch (value.type()) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Boolean:
      return InRange(value.toInt(), type, field);
    case VarType::Double:
    case VarType::Date:
      return WholeInRange(value.toDouble(), type, field);
    default:
      break;
  }
  double d = 0;
  try {
    d = value.toDouble();
  } catch (const Exception&) {
    throw NotNumber(field, "not a number");
  }
  return WholeInRange(d, type, field);
}

double DoubleOf(const Variant& value, const std::string& field) {
  try {
    return Finite(value.toDouble(), field);
  } catch (const EDatabaseError&) {
    throw;
  } catch (const Exception&) {
    throw NotNumber(field, "not a number");
  }
}

std::string DateOf(const Variant& value, const std::string& field) {
  TDateTime date = 0;
  try {
    date = value.toDateTime();
  } catch (const Exception&) {
    throw BadDate(field, "not a date");
  }
  if (!IsStorableDate(date)) throw BadDate(field, NumberText(date));
  return TimestampText(date);
}

TFieldType TypeOfColumn(const SqlColumn& column) {
  switch (column.kind) {
    case ColumnKind::Text:
      return TFieldType::ftString;
    case ColumnKind::FixedText:
      return TFieldType::ftFixedChar;
    case ColumnKind::Int16:
      return TFieldType::ftSmallint;
    case ColumnKind::Int32:
    case ColumnKind::Int64:  // Double when a value does not fit (ToPacket)
      return TFieldType::ftInteger;
    case ColumnKind::Double:
      return TFieldType::ftFloat;
    case ColumnKind::Timestamp:
      return TFieldType::ftDateTime;
    case ColumnKind::Blob:
      return TFieldType::ftBlob;
    case ColumnKind::Unknown:
      break;
  }
  return TFieldType::ftUnknown;
}

TFieldType TypeOfValue(const SqlValue& value) {
  if (std::holds_alternative<int64_t>(value)) return TFieldType::ftInteger;
  if (std::holds_alternative<double>(value)) return TFieldType::ftFloat;
  if (std::holds_alternative<SqlBlob>(value)) return TFieldType::ftBlob;
  return TFieldType::ftString;
}

// The year, month, day, hour, minute, second and millisecond of "YYYY-MM-DD HH:MM:SS.mmm"
// or "YYYY-MM-DD HH:MM:SS", as both back-ends write them; false for any other text.
bool FixedTimestampParts(std::string_view text, std::array<int, 7>& parts) {
  constexpr size_t kWithMs = 23;  // "0000-00-00 00:00:00.000"
  constexpr size_t kWithoutMs = 19;
  if (text.size() != kWithMs && text.size() != kWithoutMs) return false;
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
      (text.size() == kWithMs && text[19] != '.'))
    return false;
  // Every other place holds a digit; a place out of 0-9 leaves a digit value above 9.
  unsigned outOfRange = 0;
  auto number = [&](size_t from, size_t count) {
    unsigned value = 0;
    for (size_t i = from; i < from + count; ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      outOfRange |= digit > 9 ? 1u : 0u;
      value = value * 10 + digit;
    }
    return static_cast<int>(value);
  };
  const std::array<int, 7> read = {number(0, 4),
                                   number(5, 2),
                                   number(8, 2),
                                   number(11, 2),
                                   number(14, 2),
                                   number(17, 2),
                                   text.size() == kWithMs ? number(20, 3) : 0};
  if (outOfRange != 0) return false;
  parts = read;
  return true;
}

std::string Utf8OfVariant(const Variant& value) {
  if (const std::string* bytes = value.ansiBytes()) {
    // ASCII is the same in code page 1252 and in UTF-8.
    if (IsAscii(*bytes)) return *bytes;
    return value.toAnsi().toUnicode().toUtf8();
  }
  return value.toString().toUtf8();
}

}  // namespace

int64_t WholeNumberOf(const Variant& value, TFieldType type, const std::string& field) {
  return IntegerOf(value, type, field);
}

bool IsStorableText(const Variant& value) {
  if (const std::string* bytes = value.ansiBytes()) return bytes->find('\0') == std::string::npos;
  for (char16_t c : value.toString().view())
    if (c == u'\0' || (c != u'?' && toCp1252(c) == '?')) return false;
  return true;
}

bool IsStorableDate(TDateTime value) noexcept {
  if (!std::isfinite(value) || value < static_cast<double>(kFirstDay) ||
      value >= static_cast<double>(kEndDay))
    return false;
  return std::llround(value * kMsPerDay) < kEndDay * kMsPerDay;
}

std::string TimestampText(TDateTime value) {
  const auto ms = static_cast<int64_t>(std::llround(value * kMsPerDay));
  const auto dayCount =
      static_cast<int>(ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay);
  const int64_t inDay = ms - static_cast<int64_t>(dayCount) * kMsPerDay;
  const year_month_day date{kEpoch + days(dayCount)};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d.%03d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(inDay / 3600000),
                static_cast<int>(inDay / 60000 % 60), static_cast<int>(inDay / 1000 % 60),
                static_cast<int>(inDay % 1000));
  return buffer;
}

TDateTime TimestampValue(std::string_view text) {
  std::array<int, 7> parts{};
  if (!FixedTimestampParts(text, parts))
    std::sscanf(std::string(text).c_str(), "%d-%d-%d %d:%d:%d.%d", &parts[0], &parts[1], &parts[2],
                &parts[3], &parts[4], &parts[5], &parts[6]);
  const auto [y, mo, d, h, mi, s, ms] = parts;
  const sys_days day{year(y) / month(static_cast<unsigned>(mo)) / static_cast<unsigned>(d)};
  // In 64 bits: a damaged text's parts may be any int.
  const int64_t msOfDay = ((int64_t{h} * 60 + mi) * 60 + s) * 1000 + ms;
  return static_cast<double>((day - kEpoch).count()) + static_cast<double>(msOfDay) / kMsPerDay;
}

namespace {

// The code page 1252 text of stored UTF-8 `bytes`, the whole of a cell's text or the start of
// it: ASCII, the same in both, is made straight from the bytes; other text is taken over
// (`take` gives the cell's whole text) and rewritten.
template <typename Take>
AnsiString AnsiOfStored(std::string_view bytes, Take& take) {
  if (IsAscii(bytes)) return AnsiString(bytes);
  std::string text = take();
  text.resize(bytes.size());
  return AnsiString::fromUtf8(std::move(text));
}

// The variant of `value` for a field of `type`, which `make` builds from the arguments of
// its constructor (in place, for a packet's values); `take` gives the bytes of a text or
// blob as a string of their own, so that a held value can move into the variant.
template <typename Take, typename Make>
decltype(auto) Converted(const SqlCell& value, Take&& take, TFieldType type,
                         const std::string& field, Make&& make) {
  using Kind = SqlCell::Kind;
  if (value.kind == Kind::Null) return make(Variant::Null());
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger: {
      int64_t whole = 0;
      if (value.kind == Kind::Integer)
        whole = InRange(value.integer, type, field);
      else if (value.kind == Kind::Real)
        whole = WholeInRange(value.real, type, field);
      else
        break;
      if (type == TFieldType::ftSmallint) return make(static_cast<int16_t>(whole));
      return make(static_cast<int32_t>(whole));
    }
    case TFieldType::ftBoolean:
      if (value.kind == Kind::Integer) return make(value.integer != 0);
      break;
    case TFieldType::ftFloat:
      if (value.kind == Kind::Integer) return make(ExactDouble(value.integer, field));
      if (value.kind == Kind::Real) return make(value.real);
      break;
    case TFieldType::ftDateTime:
      if (value.kind == Kind::Text) return make(Variant::fromDateTime(TimestampValue(value.bytes)));
      break;
    case TFieldType::ftBlob:
      if (value.kind == Kind::Blob) return make(AnsiString(take()));
      break;
    case TFieldType::ftFixedChar:
      if (value.kind == Kind::Text) {
        const size_t end = value.bytes.find_last_not_of(' ');
        return make(
            AnsiOfStored(value.bytes.substr(0, end == std::string_view::npos ? 0 : end + 1), take));
      }
      break;
    default:
      break;
  }
  if (value.kind == Kind::Integer) return make(AnsiString::fromUtf8(std::to_string(value.integer)));
  if (value.kind == Kind::Real) return make(value.real);
  if (value.kind == Kind::Blob) return make(AnsiString(take()));
  return make(AnsiOfStored(value.bytes, take));
}

// Whether a field's shape waits on its values (see SettleField).
bool WaitsOnValues(const FieldDef& field, bool declared) {
  if (declared) return false;
  return field.type == TFieldType::ftUnknown || field.type == TFieldType::ftInteger ||
         (field.type == TFieldType::ftString && field.size == 0);
}

// The shape of a field that waits on its values: for an expression the type of its first
// non-null value; a 64-bit integer is Integer while every value fits, else Double, whole
// either way; text without a declared width is as wide as its longest value.
void SettleField(FieldDef& field, const std::vector<SqlValue>& values) {
  if (field.type == TFieldType::ftUnknown) {
    field.type = TFieldType::ftString;
    for (const SqlValue& value : values)
      if (!IsNull(value)) {
        field.type = TypeOfValue(value);
        break;
      }
  }
  if (field.type == TFieldType::ftInteger) {
    for (const SqlValue& value : values)
      if (auto v = std::get_if<int64_t>(&value); v && !FitsInteger(*v)) {
        field.type = TFieldType::ftFloat;
        break;
      }
  }
  if (field.type == TFieldType::ftString && field.size == 0) {
    for (const SqlValue& value : values)
      if (auto t = std::get_if<std::string>(&value))
        field.size = std::max(field.size, AnsiString::fromUtf8(*t).length());
    field.size = std::max(field.size, 1);
  }
}

// Moves the bytes of a held text or blob out of it.
std::string TakeBytes(SqlValue& value) {
  if (auto t = std::get_if<std::string>(&value)) return std::move(*t);
  return std::move(std::get<SqlBlob>(value).bytes);
}

}  // namespace

Variant ToVariant(const SqlValue& value, TFieldType type, const std::string& field) {
  const SqlCell cell = CellOf(value);
  return Converted(
      cell, [&] { return std::string(cell.bytes); }, type, field,
      [](auto&& made) { return Variant(std::forward<decltype(made)>(made)); });
}

void PacketReader::columns(const std::vector<SqlColumn>& columns, size_t expectedRows) {
  packet_.fields.reserve(columns.size());
  packet_.values.reserve(expectedRows * columns.size());
  waiting_.clear();
  for (size_t c = 0; c < columns.size(); ++c) {
    const SqlColumn& column = columns[c];
    // The last declared shape of the column's name wins.
    const auto named = std::find_if(declared_.rbegin(), declared_.rend(),
                                    [&](const FieldDef& d) { return d.name == column.name; });
    const bool found = named != declared_.rend();
    FieldDef field =
        found ? *named : FieldDef{column.name, TypeOfColumn(column), column.size, false};
    if (WaitsOnValues(field, found)) {
      waiting_.resize(columns.size(), -1);
      waiting_[c] = static_cast<int>(held_.size());
      heldColumns_.push_back(c);
      held_.emplace_back().reserve(expectedRows);
    }
    packet_.fields.push_back(std::move(field));
  }
}

void PacketReader::value(const SqlCell& cell) {
  const size_t c = next_;
  next_ = next_ + 1 == packet_.fields.size() ? 0 : next_ + 1;
  read(c, cell);
}

void PacketReader::row(const SqlCell* cells, size_t count) {
  // A whole row leaves the next value's column where it was.
  for (size_t c = 0; c < count; ++c) read(c, cells[c]);
}

void PacketReader::read(size_t c, const SqlCell& cell) {
  if (!waiting_.empty() && waiting_[c] >= 0) {
    held_[static_cast<size_t>(waiting_[c])].push_back(ValueOf(cell));
    packet_.values.emplace_back();
    return;
  }
  if (refusal_) {
    packet_.values.emplace_back();
    return;
  }
  const FieldDef& field = packet_.fields[c];
  try {
    Converted(
        cell, [&] { return std::string(cell.bytes); }, field.type, field.name,
        [&](auto&& made) -> Variant& {
          return packet_.values.emplace_back(std::forward<decltype(made)>(made));
        });
  } catch (const EDatabaseError&) {
    refusal_ = std::current_exception();
    refusedAt_ = packet_.values.size();
    packet_.values.emplace_back();
  }
}

DataPacket PacketReader::take() {
  const size_t width = packet_.fields.size();
  for (size_t k = 0; k < held_.size(); ++k) SettleField(packet_.fields[heldColumns_[k]], held_[k]);
  const size_t rows = width == 0 ? 0 : packet_.values.size() / width;
  for (size_t r = 0; r < rows; ++r)
    for (size_t k = 0; k < held_.size(); ++k) {
      const size_t at = r * width + heldColumns_[k];
      if (refusal_ && at > refusedAt_) std::rethrow_exception(refusal_);
      SqlValue& value = held_[k][r];
      const FieldDef& field = packet_.fields[heldColumns_[k]];
      Converted(
          CellOf(value), [&] { return TakeBytes(value); }, field.type, field.name,
          [&](auto&& made) -> Variant& {
            return packet_.values[at] = Variant(std::forward<decltype(made)>(made));
          });
    }
  if (refusal_) std::rethrow_exception(refusal_);
  held_.clear();
  return std::move(packet_);
}

DataPacket ToPacket(SqlResult result, const std::vector<FieldDef>& declared) {
  PacketReader reader(declared);
  reader.columns(result.columns, result.rows.size());
  for (auto& row : result.rows) {
    for (const SqlValue& value : row) reader.value(CellOf(value));
    std::vector<SqlValue>().swap(row);
  }
  return reader.take();
}

SqlValue ToSqlValue(const Variant& value, TFieldType type, const std::string& field) {
  if (value.isEmptyOrNull()) return std::monostate{};
  if (value.type() == VarType::Array)
    throw EDatabaseError(UnicodeString::fromUtf8(server_text::kBadParameterValue),
                         "array parameter");
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
      return IntegerOf(value, type, field);
    case TFieldType::ftBoolean:
      return static_cast<int64_t>(value.toBool() ? 1 : 0);
    case TFieldType::ftFloat:
      return DoubleOf(value, field);
    case TFieldType::ftDateTime:
      return DateOf(value, field);
    case TFieldType::ftBlob:
      return SqlBlob{value.toAnsi().bytes()};
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
      return Utf8OfVariant(value);
    case TFieldType::ftUnknown:
      break;
  }
  switch (value.type()) {
    case VarType::SmallInt:
    case VarType::Integer:
      return static_cast<int64_t>(value.toInt());
    case VarType::Boolean:
      return static_cast<int64_t>(value.toBool() ? 1 : 0);
    case VarType::Double:
      return DoubleOf(value, field);
    case VarType::Date:
      return DateOf(value, field);
    default:
      return Utf8OfVariant(value);
  }
}

}  // namespace zuvararu
