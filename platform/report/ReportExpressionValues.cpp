/*
 * Sorts operands into null, text, whole and real values, and picks the rule for each operator from
 * that. Calculate settles nulls and concatenation first, then uses 64-bit integers when both sides
 * are whole and doubles otherwise. Whole results return to 32 bits through fromInt64, or become
 * doubles when they do not fit. Compare chooses between text and number in the same way.
 */
#include "platform/report/ReportExpressionValues.h"

#include <cmath>
#include <limits>

#include "platform/report/ReportExpression.h"
#include "platform/report/ReportExpressionMessages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"

namespace report_expression {

namespace msg = report_expression_messages;

namespace {

bool isWhole(const Variant& v) noexcept {
  return v.type() == VarType::SmallInt || v.type() == VarType::Integer;
}

// 2147483647 + 1 comes back as the double 2147483648 instead of wrapping round.
Variant fromInt64(int64_t n) {
  if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
    return Variant(static_cast<int32_t>(n));
  }
  return Variant(static_cast<double>(n));
}

// The operands hold 32-bit values, so no result overflows 64 bits: the largest product, (-2^31) *
// (-2^31), is 2^62.
Variant wholeArithmetic(Arithmetic op, int64_t a, int64_t b) {
  switch (op) {
    case Arithmetic::Add:
      return fromInt64(a + b);
    case Arithmetic::Subtract:
      return fromInt64(a - b);
    case Arithmetic::Multiply:
      return fromInt64(a * b);
    case Arithmetic::Divide:
      break;
  }
  // Division gives a double even when it is exact: 7/2 is 3.5 and 6/2 is 3.0.
  return Variant(static_cast<double>(a) / static_cast<double>(b));
}

double realArithmetic(Arithmetic op, double a, double b) {
  switch (op) {
    case Arithmetic::Add:
      return a + b;
    case Arithmetic::Subtract:
      return a - b;
    case Arithmetic::Multiply:
      return a * b;
    case Arithmetic::Divide:
      break;
  }
  return a / b;
}

// A date moved by a number of days stays a date; the difference of two dates is days.
bool givesDate(Arithmetic op, const Variant& a, const Variant& b) noexcept {
  const bool aDate = a.type() == VarType::Date;
  const bool bDate = b.type() == VarType::Date;
  // Exactly one side must be a date; the sum of two dates is a plain number.
  if (op == Arithmetic::Add) return aDate != bDate;
  return op == Arithmetic::Subtract && aDate && !bDate;
}

template <typename T>
bool holds(Comparison op, const T& a, const T& b) {
  switch (op) {
    case Comparison::Equal:
      return a == b;
    case Comparison::NotEqual:
      return a != b;
    case Comparison::Less:
      return a < b;
    case Comparison::Greater:
      return a > b;
    case Comparison::LessOrEqual:
      return a <= b;
    case Comparison::GreaterOrEqual:
      break;
  }
  return a >= b;
}

}  // namespace

bool IsText(const Variant& v) noexcept {
  return v.type() == VarType::String || v.type() == VarType::AnsiText;
}

UnicodeString AsText(const Variant& v) { return FormatReportValue(v); }

double AsNumber(const Variant& v) { return v.isEmptyOrNull() ? 0.0 : v.toDouble(); }

int64_t AsInteger(const Variant& v) {
  if (isWhole(v)) return v.toInt();
  const double rounded = std::nearbyint(AsNumber(v));
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!(std::fabs(rounded) < 9223372036854775808.0)) {
    // NaN also ends here, since its comparison above is false; casting it to an integer would be
    // undefined.
    throw Exception(msg::NotAnInteger(FloatToStr(rounded)));
  }
  return static_cast<int64_t>(rounded);
}

Variant Calculate(Arithmetic op, const Variant& a, const Variant& b) {
  // Comes before the zero test, so Null/Null is Null, while 5/Null divides by 0 and throws.
  if (a.isEmptyOrNull() && b.isEmptyOrNull()) return Variant::Null();
  // One text operand is enough: '2'+3 gives "23". The other operators convert texts to numbers, so
  // '2'*3 gives 6.
  if (op == Arithmetic::Add && (IsText(a) || IsText(b))) return Variant(AsText(a) + AsText(b));
  // A null beside a whole number counts as whole, so Null + 5 stays the integer 5.
  const bool wholes = (isWhole(a) || a.isEmptyOrNull()) && (isWhole(b) || b.isEmptyOrNull());
  const double divisor = op == Arithmetic::Divide ? AsNumber(b) : 1.0;
  if (op == Arithmetic::Divide && divisor == 0.0) throw Exception(msg::DivisionByZero());
  if (wholes) return wholeArithmetic(op, AsInteger(a), AsInteger(b));
  const double result = realArithmetic(op, AsNumber(a), AsNumber(b));
  return givesDate(op, a, b) ? Variant::fromDateTime(result) : Variant(result);
}

Variant Negate(const Variant& v) {
  if (v.isEmptyOrNull()) return Variant::Null();
  // Widened before the sign changes, because the negative of -2147483648 does not fit in 32 bits.
  if (isWhole(v)) return fromInt64(-static_cast<int64_t>(v.toInt()));
  return Variant(-AsNumber(v));
}

bool Compare(Comparison op, const Variant& a, const Variant& b) {
  // Two nulls compare as equal empty texts. '10' < '9' is true by character code, but '10' < 9 is
  // false because one side is a number.
  const bool textual = (IsText(a) || a.isEmptyOrNull()) && (IsText(b) || b.isEmptyOrNull());
  if (textual) return holds(op, AsText(a), AsText(b));
  return holds(op, AsNumber(a), AsNumber(b));
}

}  // namespace report_expression
