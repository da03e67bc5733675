/*
 * Builds a view from a variant: scalars become 64 bits, 8-bit text is viewed in the caller's
 * buffer, and the remaining kinds are reached through a pointer to the variant.
 */
#include "platform/db/ValueView.h"

#include <type_traits>

static_assert(std::is_trivially_copyable_v<ValueView>);

namespace {

uint64_t doubleBits(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

}  // namespace

ValueView ValueView::of(const Variant& value, AnsiString& bytes) {
  ValueView v;
  v.type_ = value.type();
  switch (v.type_) {
    case VarType::Empty:
    case VarType::Null:
      break;
    case VarType::SmallInt:
      // Widened through int64_t to keep the sign: -1 sets all 64 bits, and asSmallInt narrows them
      // back to -1.
      v.bits_ = uint64_t(int64_t(value.toSmallInt()));
      break;
    case VarType::Integer:
      v.bits_ = uint64_t(int64_t(value.toInt()));
      break;
    case VarType::Double:
      v.bits_ = doubleBits(value.toDouble());
      break;
    case VarType::Date:
      v.bits_ = doubleBits(value.toDateTime());
      break;
    case VarType::Boolean:
      v.bits_ = value.toBool() ? 1 : 0;
      break;
    case VarType::AnsiText:
      bytes = value.toAnsi();
      v.bytes_ = bytes.bytes();
      break;
    default:
      v.other_ = &value;
  }
  return v;
}
