#pragma once
// The value rules of report expressions: how operands convert, how the operators combine
// them. Null and unassigned values are the empty text in text operations and 0 in
// arithmetic; an operation on two of them gives Null, so that joining two empty text
// fields prints nothing. A text operand of + makes it a concatenation (numbers join in
// their shortest decimal form). Failures throw Exception with the user-facing message.
// Thread rule: reads the process's format settings; user-interface thread.

#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/Variant.h"

namespace report_expression {

bool IsText(const Variant& v) noexcept;
// The value as FormatReportValue prints it without a format: Null as nothing, numbers in
// their shortest form, dates in the short date form.
UnicodeString AsText(const Variant& v);
// The value as a number: Null 0, texts when they hold a number (else the cast error).
double AsNumber(const Variant& v);
// Rounded half to even; throws when outside 64 bits.
int64_t AsInteger(const Variant& v);

enum class Arithmetic { Add, Subtract, Multiply, Divide };
Variant Calculate(Arithmetic op, const Variant& a, const Variant& b);
Variant Negate(const Variant& v);

enum class Comparison { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };
// Texts compare by character code, numbers (dates, booleans) as numbers; a text against
// a number compares as numbers; Null is "" against a text and 0 against a number.
bool Compare(Comparison op, const Variant& a, const Variant& b);

}  // namespace report_expression
