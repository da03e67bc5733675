#pragma once
// Variant: a value of one of the runtime's dynamic kinds, as datasets, parameters and
// late-bound server calls pass them.
//
// Conversions follow the runtime's rules: numbers and booleans convert among
// themselves, text converts to a number only when it is a valid decimal number, null
// and unassigned convert to nothing but themselves (toString gives the empty text for
// both; asking a null for a number raises). A failed conversion raises
// EVariantTypeCastError with the message
//   "No se puede convertir un variant de tipo (<from>) a tipo (<to>)".
// Arrays copy deep: a copy never shares elements with the original.
// Details of the rules: true converts to -1 and false to 0; floats round half to even
// into integers, and a result outside the target range raises; text converts to a
// number when it is a valid integer, or a valid float with the process's decimal
// separator or "."; to a boolean also from "True"/"False" (any letter case). Booleans
// give the text "True"/"False", dates DateTimeToStr.
// Thread rule: a Variant is a value; copies may cross threads.

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

// Days since 1899-12-30, the fraction the time of day.
using TDateTime = double;

enum class VarType : uint8_t {
  Empty,  // unassigned
  Null,
  SmallInt,  // 16-bit signed
  Integer,   // 32-bit signed
  Double,
  Boolean,
  String,    // UnicodeString
  AnsiText,  // 8-bit text, code page 1252 (also raw bytes of a binary large object)
  Date,      // TDateTime
  Array,     // one-dimensional array of variants with bounds
};

class YRTL_EXPORT Variant {
 public:
  // The scalar forms are inline: datasets make and drop millions of them.
  Variant() noexcept : type_(VarType::Empty) {}
  static Variant Null() noexcept {
    Variant v;
    v.type_ = VarType::Null;
    return v;
  }
  Variant(int16_t v) noexcept : type_(VarType::SmallInt), small_(v) {}
  Variant(int32_t v) noexcept : type_(VarType::Integer), int_(v) {}
  Variant(double v) noexcept : type_(VarType::Double), double_(v) {}
  Variant(bool v) noexcept : type_(VarType::Boolean), bool_(v) {}
  Variant(const UnicodeString& v);
  Variant(const char16_t* v);
  Variant(const char* v) = delete;  // would silently become a Boolean; use u"" or fromUtf8
  Variant(const AnsiString& v);
  Variant(AnsiString&& v) noexcept : type_(VarType::AnsiText), ansi_(std::move(v)) {}
  // 8-bit text made in place from its bytes (code page 1252, or a blob's raw bytes).
  static Variant fromAnsiBytes(std::string_view bytes) {
    Variant v;
    new (&v.ansi_) AnsiString(bytes);
    v.type_ = VarType::AnsiText;
    return v;
  }
  static Variant fromDateTime(TDateTime v) noexcept {
    Variant r(v);
    r.type_ = VarType::Date;
    return r;
  }
  // Bounds low..high inclusive; 0..-1 is the empty array. Elements start unassigned.
  // Throws EVariantError when high < low - 1 or the array would hold more than
  // kMaxArrayItems elements.
  static constexpr int64_t kMaxArrayItems = int64_t(1) << 26;
  static Variant array(int low, int high);

  // Copies and moves of scalars stay inline; texts and arrays go through the library.
  // A moved-from variant is unassigned.
  Variant(const Variant& other) : type_(other.type_) {
    if (ownsStorage(type_)) {
      type_ = VarType::Empty;
      copyFrom(other);
    } else {
      std::memcpy(static_cast<void*>(&double_), &other.double_, sizeof double_);
    }
  }
  Variant(Variant&& other) noexcept : type_(other.type_) {
    if (ownsStorage(type_)) {
      moveFrom(other);
    } else {
      std::memcpy(static_cast<void*>(&double_), &other.double_, sizeof double_);
      other.type_ = VarType::Empty;
    }
  }
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant() {
    if (ownsStorage(type_)) destroy();
  }

  VarType type() const noexcept { return type_; }
  bool isEmpty() const noexcept { return type_ == VarType::Empty; }
  bool isNull() const noexcept { return type_ == VarType::Null; }
  bool isEmptyOrNull() const noexcept { return isEmpty() || isNull(); }
  bool isNumeric() const noexcept;  // SmallInt, Integer or Double

  // Conversions; raise EVariantTypeCastError when impossible (see above). A value of the
  // asked kind is read inline: datasets read millions of them.
  int16_t toSmallInt() const { return type_ == VarType::SmallInt ? small_ : convertedSmallInt(); }
  int32_t toInt() const { return type_ == VarType::Integer ? int_ : convertedInt(); }
  double toDouble() const {
    return type_ == VarType::Double || type_ == VarType::Date ? double_ : convertedDouble();
  }
  bool toBool() const;
  UnicodeString toString() const;  // floats in shortest form, dates in the short date form
  AnsiString toAnsi() const;
  // The bytes an AnsiText variant holds, read in place; null for any other kind. Valid
  // until the variant changes.
  const std::string* ansiBytes() const noexcept {
    return type_ == VarType::AnsiText ? &ansi_.bytes() : nullptr;
  }
  TDateTime toDateTime() const {
    return type_ == VarType::Date || type_ == VarType::Double ? double_ : convertedDateTime();
  }
  // A copy converted to `type`; Empty and Null convert only to themselves.
  Variant convertTo(VarType type) const;

  // Arrays; raise EVariantError "El variant no es un arreglo" on a non-array and
  // "Índice de arreglo variant fuera de límites (<i>)" on an index out of bounds;
  // array() raises "Límites de arreglo variant no válidos" when high < low - 1.
  int arrayLowBound() const;
  int arrayHighBound() const;
  const Variant& at(int index) const;
  Variant& at(int index);

  // Same kind family and equal value (numbers compare as numbers, texts as texts).
  // Families: Empty, Null, numbers (SmallInt, Integer, Double, Date), Boolean, texts
  // (String, AnsiText), arrays (same bounds, equal elements). Across families: false.
  friend YRTL_EXPORT bool operator==(const Variant& a, const Variant& b);

  // "Empty", "Null", "Smallint", "Integer", "Double", "Boolean", "String", "AnsiString",
  // "Date", "Array": the names in the cast error's message.
  static const char* typeName(VarType type) noexcept;

 private:
  struct ArrayData {
    int low;
    std::vector<Variant> items;
  };
  static constexpr bool ownsStorage(VarType type) noexcept {
    return type == VarType::String || type == VarType::AnsiText || type == VarType::Array;
  }
  void destroy() noexcept;
  void copyFrom(const Variant& other);
  void moveFrom(Variant& other) noexcept;  // requires: this holds nothing yet
  // The conversions of a value of another kind.
  int16_t convertedSmallInt() const;
  int32_t convertedInt() const;
  double convertedDouble() const;
  TDateTime convertedDateTime() const;
  // A whole number of type T; `target` names T in the conversion error.
  template <typename T>
  T toIntegral(VarType target) const;

  VarType type_;
  union {
    int16_t small_;
    int32_t int_;
    double double_;
    bool bool_;
    UnicodeString string_;
    AnsiString ansi_;
    std::shared_ptr<ArrayData> array_;
  };
};
