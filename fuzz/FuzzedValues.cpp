// Values made from a fuzz input; see FuzzedValues.h.
#include "fuzz/FuzzedValues.h"

#include <cstring>
#include <limits>
#include <string>

namespace {

// Dates and numbers at the edges the conversions care about.
constexpr double kEdgeDoubles[] = {
    0.0,
    -0.0,
    0.5,
    -0.5,
    -1.25,
    45292.75,
    2958465.999999,  // 9999-12-31, the last millisecond
    -693593.0,       // 0001-01-01
    32767.5,
    -32768.5,
    2147483647.5,
    -2147483648.5,
    1e300,
    -1e300,
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

}  // namespace

TFieldType FuzzedFieldType(FuzzedDataProvider& input) {
  // Both ends are included, so a type numbered above ftBlob would not be drawn.
  return static_cast<TFieldType>(
      input.ConsumeIntegralInRange<int>(0, static_cast<int>(TFieldType::ftBlob)));
}

double FuzzedDouble(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return input.PickValueInArray(kEdgeDoubles);
    case 1: {
      // Any 64-bit pattern may come out, NaNs and denormals included. The copy through memcpy
      // reinterprets the bits without breaking the aliasing rules.
      const auto bits = input.ConsumeIntegral<uint64_t>();
      double value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 2:
      // A whole number plus a fraction from 0 to 1 looks like a day with its time: 45292 and 0.75
      // give 45292.75.
      return static_cast<double>(input.ConsumeIntegral<int32_t>()) +
             input.ConsumeProbability<double>();
    default:
      return input.ConsumeFloatingPoint<double>();
  }
}

std::string FuzzedTimestampText(FuzzedDataProvider& input) {
  // Half of the draws skip the timestamp shape altogether and give arbitrary bytes, 40 at most.
  if (input.ConsumeBool()) return input.ConsumeRandomLengthString(40);
  std::string text = std::to_string(input.ConsumeIntegralInRange<int>(-20000, 20000));
  // Six separators join seven numbers. Nothing is padded, so 2024, 1, 5, 7, 8, 9 and 10 give
  // "2024-1-5 7:8:9.10"; the unrestricted integers also put negative and very long numbers in the
  // places.
  for (const char* separator : {"-", "-", " ", ":", ":", "."})
    text +=
        separator + std::to_string(input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(0, 99)
                                                       : input.ConsumeIntegral<int>());
  return text;
}

Variant FuzzedVariant(FuzzedDataProvider& input, int depth) {
  // An exhausted provider gives the lower bound, 0, which falls to the default branch; so running
  // out of input ends the nesting with empty variants.
  switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 1:
      return Variant::Null();
    case 2:
      return Variant(input.ConsumeIntegral<int16_t>());
    case 3:
      return Variant(input.ConsumeIntegral<int32_t>());
    case 4:
      return Variant(FuzzedDouble(input));
    case 5:
      return Variant(input.ConsumeBool());
    case 6:
      return Variant(UnicodeString::fromUtf8(input.ConsumeRandomLengthString(32)));
    case 7:
      return Variant::fromAnsiBytes(input.ConsumeRandomLengthString(32));
    case 8:
      return Variant::fromDateTime(FuzzedDouble(input));
    case 9: {
      // Each level passes depth - 1 down, so with the default of 3 the arrays stand at depths 3, 2
      // and 1, and an array drawn at 0 becomes an empty variant.
      if (depth <= 0) return Variant();
      const int low = input.ConsumeIntegralInRange<int>(-3, 3);
      const int count = input.ConsumeIntegralInRange<int>(0, 4);
      // The upper bound is inclusive: low -2 and count 3 give -2 to 0. A count of 0 gives an upper
      // bound one below low, and the loop does not run.
      Variant array = Variant::array(low, low + count - 1);
      for (int i = low; i < low + count; ++i) array.at(i) = FuzzedVariant(input, depth - 1);
      return array;
    }
    default:
      return Variant();
  }
}

zuvararu::SqlValue FuzzedSqlValue(FuzzedDataProvider& input) {
  // Kind 0, also what an exhausted input gives, is the SQL null.
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 1:
      return input.ConsumeIntegral<int64_t>();
    case 2:
      return FuzzedDouble(input);
    case 3:
      return input.ConsumeRandomLengthString(32);
    case 4:
      // Timestamps are plain strings here, the same alternative as case 3; only the blob below has
      // a type of its own to tell its bytes from text.
      return FuzzedTimestampText(input);
    case 5:
      return zuvararu::SqlBlob{input.ConsumeRandomLengthString(32)};
    default:
      return std::monostate{};
  }
}
