#pragma once
// Text helpers of the runtime.

#include <cstdint>

#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

// Removes characters with codes up to 32 from both ends (and from one end).
YRTL_EXPORT UnicodeString Trim(const UnicodeString& s);
YRTL_EXPORT UnicodeString TrimLeft(const UnicodeString& s);
YRTL_EXPORT UnicodeString TrimRight(const UnicodeString& s);
// Capitals for a to z only; every other character unchanged.
YRTL_EXPORT UnicodeString UpperCase(const UnicodeString& s);
YRTL_EXPORT UnicodeString LowerCase(const UnicodeString& s);
// Comparison ignoring the case of a to z.
YRTL_EXPORT bool SameText(const UnicodeString& a, const UnicodeString& b) noexcept;

// A 32-bit integer in the classic text forms: leading blanks, an optional sign, then
// decimal digits, or hexadecimal after "$" or "0x" (its 32 bits as they stand, so
// "$FFFFFFFF" is -1). Anything else (trailing blanks, other characters, out of range)
// raises EConvertError "'<s>' no es un valor entero válido".
YRTL_EXPORT int32_t StrToInt(const UnicodeString& s);
YRTL_EXPORT bool TryStrToInt(const UnicodeString& s, int32_t& value) noexcept;
YRTL_EXPORT UnicodeString IntToStr(int64_t value);
// The same text written into `text` through UnicodeString::assign, which keeps the block
// of a string that is its sole owner: a caller writing many values reuses one string.
YRTL_EXPORT void IntToStr(int64_t value, UnicodeString& text);
// Shortest text that reads back as the same double, with the process's decimal
// separator; integral values have no decimal part ("123", "0.5" or "0,5"). Magnitudes
// from 1E-5 up to below 1E15 are written plainly, others with an exponent ("1E20",
// "-2,5E-7"); "NAN", "INF" and "-INF" for the special values.
YRTL_EXPORT UnicodeString FloatToStr(double value);
YRTL_EXPORT void FloatToStr(double value, UnicodeString& text);  // as IntToStr(value, text)
// Parses with the process's decimal separator; raises EConvertError
// "'<s>' no es un valor de punto flotante válido".
// Blanks around the number are allowed; an exponent ("1E20") too; thousands separators not.
YRTL_EXPORT double StrToFloat(const UnicodeString& s);
YRTL_EXPORT bool TryStrToFloat(const UnicodeString& s, double& value) noexcept;
// As TryStrToFloat, but "." is accepted as decimal separator too (the rule of texts
// converted by Variant).
YRTL_EXPORT bool TryTextToFloat(const UnicodeString& s, double& value) noexcept;
// Replaces every occurrence of `from` (exact match).
YRTL_EXPORT UnicodeString ReplaceAll(const UnicodeString& s, const UnicodeString& from,
                                     const UnicodeString& to);
// The text between single quotes, each single quote inside doubled.
YRTL_EXPORT UnicodeString QuotedStr(const UnicodeString& s);
