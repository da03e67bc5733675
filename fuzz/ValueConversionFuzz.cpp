// Fuzz target: the conversions at the provider boundary (server/ValueConversion.h), fed
// with structured values made from the input (see FuzzedValues.h).
//
// Input: read through FuzzedDataProvider; its last byte chooses what to convert:
//   0  a request's parameter value into a statement value (ToSqlValue);
//   1  a stored value into a variant (ToVariant);
//   2  a whole answer, its columns from declared types, into a data packet (ToPacket);
//   3  a date into its timestamp text and back, and any text into a date.
// A refusal (EDatabaseError: an array parameter, a value its field cannot hold) is fine;
// so is a variant that does not convert. Checks: null stays null; an array parameter is
// refused; an integer field's statement value is within the field's range; a storable
// date comes back from its timestamp text to the millisecond, and a date parameter that
// is not storable is refused; a packet has one value for each field of each row.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzedValues.h"
#include "platform/rtl/Exceptions.h"
#include "server/ValueConversion.h"

using zuvararu::ColumnFromDeclaredType;
using zuvararu::IsNull;
using zuvararu::IsStorableDate;
using zuvararu::SqlResult;
using zuvararu::SqlValue;
using zuvararu::TimestampText;
using zuvararu::TimestampValue;
using zuvararu::ToPacket;
using zuvararu::ToSqlValue;
using zuvararu::ToVariant;

namespace {

constexpr double kMsPerDay = 86400000.0;

void checkDateRoundTrip(double value) {
  if (!IsStorableDate(value)) return;
  const std::string text = TimestampText(value);
  FuzzCheck(text.size() == 23, "a timestamp text is not YYYY-MM-DD HH:MM:SS.mmm",
            [&] { return text; });
  const double back = TimestampValue(text);
  FuzzCheck(std::fabs(back - value) <= 1.0 / kMsPerDay, "a date does not survive its text",
            [&] { return text + " " + std::to_string(value) + " " + std::to_string(back); });
}

bool withinField(const SqlValue& value, TFieldType type) {
  const auto* number = std::get_if<int64_t>(&value);
  if (type == TFieldType::ftSmallint) return number && *number >= INT16_MIN && *number <= INT16_MAX;
  if (type == TFieldType::ftInteger) return number && *number >= INT32_MIN && *number <= INT32_MAX;
  return true;
}

void convertParameter(FuzzedDataProvider& input) {
  const TFieldType type = FuzzedFieldType(input);
  const Variant value = FuzzedVariant(input);
  SqlValue sql;
  try {
    sql = ToSqlValue(value, type, "CAMPO");
  } catch (const EDatabaseError&) {
    return;
  } catch (const EVariantError&) {
    return;
  }
  FuzzCheck(value.type() != VarType::Array, "an array parameter is not refused");
  FuzzCheck(IsNull(sql) == value.isEmptyOrNull(), "null does not stay null");
  if (IsNull(sql)) return;
  FuzzCheck(withinField(sql, type), "a statement value is outside its field's range");
  const bool isDate = type == TFieldType::ftDateTime ||
                      (type == TFieldType::ftUnknown && value.type() == VarType::Date);
  if (!isDate) return;
  const double date = value.toDateTime();
  FuzzCheck(IsStorableDate(date), "a date that cannot be stored is not refused",
            [&] { return std::to_string(date); });
  checkDateRoundTrip(date);
}

void convertStored(FuzzedDataProvider& input) {
  const TFieldType type = FuzzedFieldType(input);
  const SqlValue value = FuzzedSqlValue(input);
  Variant variant;
  try {
    variant = ToVariant(value, type, "CAMPO");
  } catch (const EDatabaseError&) {
    return;
  }
  FuzzCheck(variant.isNull() == IsNull(value), "null does not stay null");
}

constexpr const char* kDeclaredTypes[] = {"VARCHAR(40)", "CHAR(1)", "CHAR",    "SMALLINT",
                                          "INTEGER",     "BIGINT",  "NUMERIC", "DOUBLE PRECISION",
                                          "TIMESTAMP",   "BLOB",    "BYTEA",   ""};

void convertAnswer(FuzzedDataProvider& input) {
  SqlResult result;
  const int width = input.ConsumeIntegralInRange<int>(0, 4);
  for (int c = 0; c < width; ++c) {
    std::string name = input.ConsumeRandomLengthString(8);
    const std::string declared = input.ConsumeBool() ? input.PickValueInArray(kDeclaredTypes)
                                                     : input.ConsumeRandomLengthString(20);
    result.columns.push_back(ColumnFromDeclaredType(std::move(name), declared));
  }
  const int height = input.ConsumeIntegralInRange<int>(0, 4);
  for (int r = 0; r < height; ++r) {
    std::vector<SqlValue> row;
    for (int c = 0; c < width; ++c) row.push_back(FuzzedSqlValue(input));
    result.rows.push_back(std::move(row));
  }
  std::vector<FieldDef> declared;
  const int shapes = input.ConsumeIntegralInRange<int>(0, 3);
  for (int s = 0; s < shapes; ++s) {
    std::string name = width > 0 && input.ConsumeBool()
                           ? result.columns[input.ConsumeIntegralInRange<int>(0, width - 1)].name
                           : input.ConsumeRandomLengthString(8);
    declared.push_back(FieldDef{std::move(name), FuzzedFieldType(input),
                                input.ConsumeIntegralInRange<int>(0, 255), input.ConsumeBool()});
  }
  const size_t columns = result.columns.size();
  const size_t rows = result.rows.size();
  DataPacket packet;
  try {
    packet = ToPacket(std::move(result), declared);
  } catch (const EDatabaseError&) {
    return;
  }
  FuzzCheck(packet.fields.size() == columns, "a packet has another width");
  FuzzCheck(packet.values.size() == rows * columns, "a packet has another number of values");
}

void convertTimestamp(FuzzedDataProvider& input) {
  checkDateRoundTrip(FuzzedDouble(input));
  try {
    TimestampValue(FuzzedTimestampText(input));
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      convertParameter(input);
      break;
    case 1:
      convertStored(input);
      break;
    case 2:
      convertAnswer(input);
      break;
    default:
      convertTimestamp(input);
      break;
  }
  return 0;
}
