#pragma once
// ValueView: a field's value read without a variant, for callers that only read. It has
// the kind Value() would give (texts and blobs AnsiText, dates Date, null Null), numbers
// by value and texts as bytes; toVariant gives exactly what Value() gives.
// Texts of a stored row are viewed in the record cache and hold until the cache changes
// (the dataset posts, deletes, refreshes or closes). A view of a variant (an edited
// record, a calculated or look-up field) refers to the variant and to a copy of its text
// kept by whoever made the view (a field keeps them until it is viewed again).
// Thread rule: a value type; trivially copyable.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/db/DbExport.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

class YDB_EXPORT ValueView {
 public:
  ValueView() noexcept : type_(VarType::Null) {}  // null
  // Requires: `value` and `bytes` outlive the view; a text is copied into `bytes`.
  static ValueView of(const Variant& value, AnsiString& bytes);
  // A number, date or boolean of kind `type` from its 64 bits as a record cache stores
  // them: whole numbers sign-extended, floats and dates as their IEEE bits, booleans 0 or 1.
  static ValueView fromBits(VarType type, uint64_t bits) noexcept {
    ValueView v;
    v.type_ = type;
    v.bits_ = bits;
    return v;
  }
  // Requires: `bytes` outlive the view.
  static ValueView ansiBytes(std::string_view bytes) noexcept {
    ValueView v;
    v.type_ = VarType::AnsiText;
    v.bytes_ = bytes;
    return v;
  }

  VarType type() const noexcept { return type_; }
  bool isNull() const noexcept { return type_ == VarType::Empty || type_ == VarType::Null; }
  // Each requires the kind it names.
  int16_t asSmallInt() const noexcept { return static_cast<int16_t>(int64_t(bits_)); }
  int32_t asInteger() const noexcept { return static_cast<int32_t>(int64_t(bits_)); }
  double asDouble() const noexcept {  // Double and Date
    double d;
    std::memcpy(&d, &bits_, sizeof d);
    return d;
  }
  bool asBoolean() const noexcept { return bits_ != 0; }
  std::string_view bytes() const noexcept { return bytes_; }  // AnsiText

  Variant toVariant() const {
    switch (type_) {
      case VarType::Empty:
        return Variant();
      case VarType::Null:
        return Variant::Null();
      case VarType::SmallInt:
        return Variant(asSmallInt());
      case VarType::Integer:
        return Variant(asInteger());
      case VarType::Double:
        return Variant(asDouble());
      case VarType::Date:
        return Variant::fromDateTime(asDouble());
      case VarType::Boolean:
        return Variant(asBoolean());
      case VarType::AnsiText:
        return Variant::fromAnsiBytes(bytes_);
      default:
        return *other_;
    }
  }

 private:
  VarType type_;
  uint64_t bits_ = 0;  // numbers, dates and booleans (see fromBits)
  union {
    std::string_view bytes_{};  // AnsiText
    const Variant* other_;      // kinds with no form of their own here (String, Array)
  };
};
