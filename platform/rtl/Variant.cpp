/*
 * Implements a tagged union: type_ says which union member is alive, and copying, moving,
 * converting and comparing switch on it. Text and array members are built in raw storage with
 * placement new and ended by destroy(), while scalars are plain bytes. The header's inline readers
 * answer for a value already of the asked kind and pass the rest to the converted... methods here.
 * Those parse text obtained from toString and end in castError when the kind or value does not
 * convert. type_ must stay in step with the live member, because the destructor relies on it.
 */
#include "platform/rtl/Variant.h"

#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"

namespace {

// Being [[noreturn]], this can end a case of the conversion switches without a return value after
// it.
[[noreturn]] void castError(VarType from, VarType to) {
  throw EVariantTypeCastError(u"No se puede convertir un variant de tipo (" +
                              UnicodeString::fromUtf8(Variant::typeName(from)) + u") a tipo (" +
                              UnicodeString::fromUtf8(Variant::typeName(to)) + u")");
}

// Kinds that compare with each other by value.
enum class Family { Empty, Null, Number, Boolean, Text, Array };

// The default takes SmallInt, Integer, Double and Date; a kind added to VarType counts as a number
// too unless it gets a case here.
Family familyOf(VarType t) {
  switch (t) {
    case VarType::Empty:
      return Family::Empty;
    case VarType::Null:
      return Family::Null;
    case VarType::Boolean:
      return Family::Boolean;
    case VarType::String:
    case VarType::AnsiText:
      return Family::Text;
    case VarType::Array:
      return Family::Array;
    default:
      return Family::Number;
  }
}

// Rounds half to even, as the runtime rounds floats to integers; raises when the
// result does not fit the target range.
int64_t roundChecked(double v, int64_t low, int64_t high, VarType from, VarType to) {
  // NaN would pass both range tests below, since comparisons with it are false, and then reach a
  // cast that is undefined for it.
  if (!std::isfinite(v)) castError(from, to);
  const double r = std::nearbyint(v);
  // Tests the rounded value: for a 16-bit target 32767.4 becomes 32767 and passes, while 32767.5
  // becomes 32768 and raises.
  if (r < static_cast<double>(low) || r > static_cast<double>(high)) castError(from, to);
  return static_cast<int64_t>(r);
}

}  // namespace

Variant::Variant(const UnicodeString& v) : type_(VarType::String) {
  new (&string_) UnicodeString(v);
}
Variant::Variant(const char16_t* v) : Variant(UnicodeString(v)) {}
Variant::Variant(const AnsiString& v) : type_(VarType::AnsiText) { new (&ansi_) AnsiString(v); }
Variant Variant::array(int low, int high) {
  // Counted in 64 bits, as the difference can overflow int. Bounds 0..-1 give 0 items and pass;
  // 0..-2 give -1 and raise.
  const int64_t items = int64_t(high) - low + 1;
  if (items < 0) throw EVariantError(u"Límites de arreglo variant no válidos");
  if (items > kMaxArrayItems) throw EVariantError(u"Arreglo variant demasiado grande");
  Variant r;
  // r stays Empty until the pointer is built, so if the allocation throws, its destructor does not
  // touch array_.
  new (&r.array_) std::shared_ptr<ArrayData>(std::make_shared<ArrayData>());
  r.type_ = VarType::Array;
  r.array_->low = low;
  r.array_->items.resize(static_cast<size_t>(items));
  return r;
}

void Variant::moveFrom(Variant& other) noexcept {
  type_ = other.type_;
  switch (type_) {
    case VarType::String:
      new (&string_) UnicodeString(std::move(other.string_));
      break;
    case VarType::AnsiText:
      new (&ansi_) AnsiString(std::move(other.ansi_));
      break;
    case VarType::Array:
      new (&array_) std::shared_ptr<ArrayData>(std::move(other.array_));
      break;
    default:
      // Copies the bytes of double_, the widest scalar, which also cover the smaller ones, so the
      // scalar kinds need no cases of their own.
      std::memcpy(static_cast<void*>(&double_), &other.double_, sizeof double_);
      break;
  }
  // Moving leaves other's text or pointer object alive, so it still has to be ended; this also
  // marks other Empty.
  other.destroy();
}

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    // Copying first keeps the old value if the copy throws, and allows v = v.at(0), where the
    // source belongs to the array about to be freed.
    Variant copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    // The old value must end before a new one is built in its storage. The move constructor is
    // noexcept, so nothing can fail between the two steps.
    destroy();
    new (this) Variant(std::move(other));
  }
  return *this;
}

// Union members are not destroyed automatically, so the live one is ended by hand.
void Variant::destroy() noexcept {
  switch (type_) {
    case VarType::String:
      string_.~UnicodeString();
      break;
    case VarType::AnsiText:
      ansi_.~AnsiString();
      break;
    case VarType::Array:
      array_.~shared_ptr<ArrayData>();
      break;
    default:
      break;
  }
  // Makes a repeated call harmless: the same member is not ended twice.
  type_ = VarType::Empty;
}

// other must not be *this, because the old value is destroyed before other is read.
void Variant::copyFrom(const Variant& other) {
  destroy();
  switch (other.type_) {
    case VarType::String:
      new (&string_) UnicodeString(other.string_);
      break;
    case VarType::AnsiText:
      new (&ansi_) AnsiString(other.ansi_);
      break;
    case VarType::Array:
      // Deep: the copy gets its own elements (each copied deep in turn).
      new (&array_) std::shared_ptr<ArrayData>(std::make_shared<ArrayData>(*other.array_));
      break;
    case VarType::SmallInt:
      small_ = other.small_;
      break;
    case VarType::Integer:
      int_ = other.int_;
      break;
    case VarType::Boolean:
      bool_ = other.bool_;
      break;
    case VarType::Double:
    case VarType::Date:
      double_ = other.double_;
      break;
    case VarType::Empty:
    case VarType::Null:
      break;
  }
  // Set last: if a copy above throws, this still says Empty, and a member that was never built is
  // not destroyed later.
  type_ = other.type_;
}

// Date is left out here, although familyOf counts it as a number when comparing.
bool Variant::isNumeric() const noexcept {
  return type_ == VarType::SmallInt || type_ == VarType::Integer || type_ == VarType::Double;
}

template <typename T>
T Variant::toIntegral(VarType target) const {
  constexpr int64_t low = std::numeric_limits<T>::min();
  constexpr int64_t high = std::numeric_limits<T>::max();
  const auto inRange = [&](int64_t v) {
    if (v < low || v > high) castError(type_, target);
    return static_cast<T>(v);
  };
  switch (type_) {
    case VarType::SmallInt:
      return inRange(small_);
    case VarType::Integer:
      return inRange(int_);
    case VarType::Boolean:
      return bool_ ? -1 : 0;
    case VarType::Double:
    case VarType::Date:
      return static_cast<T>(roundChecked(double_, low, high, type_, target));
    case VarType::String:
    case VarType::AnsiText: {
      // Whole numbers are tried first, then floats. For a 16-bit target "40000" parses as an
      // integer and raises in inRange, while "2.5" takes the float path and rounds to 2.
      const UnicodeString text = toString();
      int32_t exact = 0;
      if (TryStrToInt(text, exact)) return inRange(exact);
      double d = 0;
      if (!TryTextToFloat(text, d)) castError(type_, target);
      return static_cast<T>(roundChecked(d, low, high, type_, target));
    }
    default:
      castError(type_, target);
  }
}

int16_t Variant::convertedSmallInt() const { return toIntegral<int16_t>(VarType::SmallInt); }

int32_t Variant::convertedInt() const { return toIntegral<int32_t>(VarType::Integer); }

double Variant::convertedDouble() const {
  switch (type_) {
    case VarType::SmallInt:
      return small_;
    case VarType::Integer:
      return int_;
    case VarType::Boolean:
      return bool_ ? -1.0 : 0.0;
    case VarType::Double:
    case VarType::Date:
      return double_;
    case VarType::String:
    case VarType::AnsiText: {
      double d = 0;
      if (!TryTextToFloat(toString(), d)) castError(type_, VarType::Double);
      return d;
    }
    default:
      castError(type_, VarType::Double);
  }
}

bool Variant::toBool() const {
  switch (type_) {
    case VarType::Boolean:
      return bool_;
    case VarType::SmallInt:
      return small_ != 0;
    case VarType::Integer:
      return int_ != 0;
    case VarType::Double:
    case VarType::Date:
      return double_ != 0;
    case VarType::String:
    case VarType::AnsiText: {
      // The two words are tried before a number: "0" gives false, "2" gives true, and text that is
      // neither word nor number raises.
      const UnicodeString text = toString();
      if (SameText(text, u"True")) return true;
      if (SameText(text, u"False")) return false;
      double d = 0;
      if (!TryTextToFloat(text, d)) castError(type_, VarType::Boolean);
      return d != 0;
    }
    default:
      castError(type_, VarType::Boolean);
  }
}

UnicodeString Variant::toString() const {
  switch (type_) {
    case VarType::Empty:
    case VarType::Null:
      return {};
    case VarType::SmallInt:
      return IntToStr(small_);
    case VarType::Integer:
      return IntToStr(int_);
    case VarType::Double:
      return FloatToStr(double_);
    case VarType::Boolean:
      return bool_ ? u"True" : u"False";
    case VarType::String:
      return string_;
    case VarType::AnsiText:
      return ansi_.toUnicode();
    case VarType::Date:
      return DateTimeToStr(double_);
    case VarType::Array:
      castError(type_, VarType::String);
  }
  castError(type_, VarType::String);
}

AnsiString Variant::toAnsi() const {
  if (type_ == VarType::AnsiText) return ansi_;
  return AnsiString::fromUnicode(toString());
}

// A number is taken as a day count, so Integer 2 is 1900-01-01. Booleans have no case and raise,
// unlike in convertedDouble.
TDateTime Variant::convertedDateTime() const {
  switch (type_) {
    case VarType::Date:
    case VarType::Double:
      return double_;
    case VarType::SmallInt:
      return small_;
    case VarType::Integer:
      return int_;
    case VarType::String:
    case VarType::AnsiText:
      try {
        return StrToDateTime(toString());
      } catch (const EConvertError&) {
        // Turns the parser's error into the cast error, so callers see the same exception type as
        // for the other failed conversions.
        castError(type_, VarType::Date);
      }
    default:
      castError(type_, VarType::Date);
  }
}

Variant Variant::convertTo(VarType type) const {
  if (type == type_) return *this;
  // Needed before the switch, because toString would turn Empty and Null into empty text instead
  // of raising.
  if (type_ == VarType::Empty || type_ == VarType::Null || type_ == VarType::Array) {
    castError(type_, type);
  }
  switch (type) {
    case VarType::SmallInt:
      return Variant(toSmallInt());
    case VarType::Integer:
      return Variant(toInt());
    case VarType::Double:
      return Variant(toDouble());
    case VarType::Boolean:
      return Variant(toBool());
    case VarType::String:
      return Variant(toString());
    case VarType::AnsiText:
      return Variant(toAnsi());
    case VarType::Date:
      // fromDateTime keeps the Date kind; the double constructor alone would give a Double.
      return fromDateTime(toDateTime());
    default:
      castError(type_, type);
  }
}

int Variant::arrayLowBound() const {
  if (type_ != VarType::Array) throw EVariantError(u"El variant no es un arreglo");
  return array_->low;
}

// An empty array gives low - 1, so a loop from low to high runs zero times.
int Variant::arrayHighBound() const {
  return arrayLowBound() + static_cast<int>(array_->items.size()) - 1;
}

const Variant& Variant::at(int index) const {
  const int low = arrayLowBound();
  // The distance is taken in 64 bits, since index - low can overflow int. With bounds 5..7, index
  // 7 gives 2 and passes; 8 gives 3, the item count, and raises.
  if (index < low || int64_t(index) - low >= static_cast<int64_t>(array_->items.size())) {
    throw EVariantError(u"Índice de arreglo variant fuera de límites (" + IntToStr(index) + u")");
  }
  return array_->items[static_cast<size_t>(int64_t(index) - low)];
}

Variant& Variant::at(int index) {
  return const_cast<Variant&>(static_cast<const Variant&>(*this).at(index));
}

bool operator==(const Variant& a, const Variant& b) {
  const Family fa = familyOf(a.type_);
  // Unlike families stop here, so Boolean true does not equal Integer -1 even though it converts
  // to -1.
  if (fa != familyOf(b.type_)) return false;
  switch (fa) {
    case Family::Empty:
    case Family::Null:
      return true;
    case Family::Boolean:
      return a.bool_ == b.bool_;
    case Family::Text:
      // Two 8-bit texts compare without decoding; a mixed pair is compared as Unicode.
      if (a.type_ == VarType::AnsiText && b.type_ == VarType::AnsiText) return a.ansi_ == b.ansi_;
      return a.toString() == b.toString();
    case Family::Number:
      // Two integer kinds compare as int32. Once a Double or Date takes part, both sides become
      // double, which holds any int32 exactly, so Integer 3 equals Double 3.0.
      if (a.type_ != VarType::Double && a.type_ != VarType::Date && b.type_ != VarType::Double &&
          b.type_ != VarType::Date) {
        return a.toInt() == b.toInt();
      }
      return a.toDouble() == b.toDouble();
    case Family::Array:
      // Elements are compared with this same operator, so nested arrays work. The low bound counts
      // even without items: 0..-1 and 1..0 differ.
      return a.array_->low == b.array_->low && a.array_->items == b.array_->items;
  }
  return false;
}

const char* Variant::typeName(VarType type) noexcept {
  switch (type) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::SmallInt:
      return "Smallint";
    case VarType::Integer:
      return "Integer";
    case VarType::Double:
      return "Double";
    case VarType::Boolean:
      return "Boolean";
    case VarType::String:
      return "String";
    case VarType::AnsiText:
      return "AnsiString";
    case VarType::Date:
      return "Date";
    case VarType::Array:
      return "Array";
  }
  return "Unknown";
}
