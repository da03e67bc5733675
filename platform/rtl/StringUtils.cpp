/*
 * Converts numbers to text and back, and trims, compares, replaces and quotes texts. The Try
 * functions report a bad text by returning false and leave the output value untouched; StrToInt
 * and StrToFloat wrap them and throw EConvertError instead. Number formatting is done in the
 * overloads that write into a caller's string, and the returning forms call those. Both float
 * directions read the decimal separator from FormatSettings() on each call.
 */
#include "platform/rtl/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace {

bool isBlank(char16_t c) { return c <= 32; }

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

UnicodeString mapChars(const UnicodeString& s, char16_t (*map)(char16_t)) {
  std::u16string out(s.view());
  for (char16_t& c : out) c = map(c);
  return UnicodeString(std::u16string_view(out));
}

// Adds the outer quotes only; QuotedStr doubles the inner ones beforehand.
UnicodeString quoted(const UnicodeString& s) { return u"'" + s + u"'"; }

// The shortest digits that read back as `magnitude` (finite and above zero) and the
// decimal exponent of the first of them: magnitude = d1.d2d3... * 10^exponent.
struct ShortestDigits {
  char digits[17];  // a double never needs more
  int count = 0;
  int exponent = 0;
};

// 1234.5 is printed as "1.2345e+03", which gives the digits 12345, count 5 and exponent 3.
ShortestDigits shortestDigits(double magnitude) {
  // Scientific form: "d", or "d.ddd", then "e+XX" or "e-XX".
  char text[32];
  const char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
  ShortestDigits d;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits[d.count++] = *p;
  // p + 2 steps over the 'e' and the sign, because from_chars takes no plus sign; the next line
  // puts a minus back.
  std::from_chars(p + 2, end, d.exponent);
  if (p[1] == '-') d.exponent = -d.exponent;
  return d;
}

}  // namespace

UnicodeString TrimLeft(const UnicodeString& s) {
  const std::u16string_view v = s.view();
  size_t b = 0;
  while (b < v.size() && isBlank(v[b])) ++b;
  return s.substr(static_cast<int>(b));
}

UnicodeString TrimRight(const UnicodeString& s) {
  const std::u16string_view v = s.view();
  size_t e = v.size();
  while (e > 0 && isBlank(v[e - 1])) --e;
  return s.substr(0, static_cast<int>(e));
}

UnicodeString Trim(const UnicodeString& s) { return TrimLeft(TrimRight(s)); }

UnicodeString UpperCase(const UnicodeString& s) { return mapChars(s, upper); }
UnicodeString LowerCase(const UnicodeString& s) { return mapChars(s, lower); }

bool SameText(const UnicodeString& a, const UnicodeString& b) noexcept {
  const std::u16string_view x = a.view();
  const std::u16string_view y = b.view();
  // Case mapping replaces one character by one, so texts of different length cannot match.
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (upper(x[i]) != upper(y[i])) return false;
  }
  return true;
}

bool TryStrToInt(const UnicodeString& s, int32_t& value) noexcept {
  const std::u16string_view v = s.view();
  size_t i = 0;
  while (i < v.size() && v[i] == u' ') ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) negative = v[i++] == u'-';
  // "$FF" and "0xFF": hexadecimal, the 32 bits taken as they stand ("$FFFFFFFF" is -1).
  bool hex = false;
  if (i < v.size() && v[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < v.size() && v[i] == u'0' && (v[i + 1] == u'x' || v[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Nothing left after the sign or prefix: "", "-" and "$" fail here.
  if (i == v.size()) return false;
  const int64_t base = hex ? 16 : 10;
  // The decimal limit is 2147483648, one above the largest int32_t, because "-2147483648" needs
  // that magnitude; without the minus it is refused by the range check at the end.
  const int64_t limit =
      hex ? int64_t{0xFFFFFFFF} : int64_t(std::numeric_limits<int32_t>::max()) + 1;
  int64_t magnitude = 0;
  for (; i < v.size(); ++i) {
    const char16_t c = v[i];
    int digit = -1;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    // Checked after each digit, so magnitude stays far below the int64_t range however long the
    // text is.
    if (magnitude > limit) return false;
  }
  // Reinterpreted before the sign applies: "-$FFFFFFFF" becomes -1 and then 1, while "-$80000000"
  // becomes 2147483648 and is out of range.
  if (hex) magnitude = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min())
    return false;
  value = static_cast<int32_t>(result);
  return true;
}

int32_t StrToInt(const UnicodeString& s) {
  int32_t value = 0;
  if (!TryStrToInt(s, value)) {
    throw EConvertError(quoted(s) + u" no es un valor entero válido");
  }
  return value;
}

UnicodeString IntToStr(int64_t value) {
  UnicodeString text;
  IntToStr(value, text);
  return text;
}

void IntToStr(int64_t value, UnicodeString& text) {
  // The longest int64_t text has 20 characters, sign included.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  char16_t out[24];
  const char16_t* outEnd = std::copy(static_cast<const char*>(digits), end, out);
  text.assign(std::u16string_view(out, static_cast<size_t>(outEnd - out)));
}

UnicodeString FloatToStr(double value) {
  UnicodeString text;
  FloatToStr(value, text);
  return text;
}

void FloatToStr(double value, UnicodeString& text) {
  if (std::isnan(value)) {
    text.assign(u"NAN");
    return;
  }
  if (std::isinf(value)) {
    text.assign(value > 0 ? u"INF" : u"-INF");
    return;
  }
  // Negative zero compares equal to 0 as well, so it is written without a sign.
  if (value == 0) {
    text.assign(u"0");
    return;
  }
  const ShortestDigits d = shortestDigits(std::fabs(value));
  const char16_t decimal = FormatSettings().DecimalSeparator;
  // At most a sign, 17 digits, 15 zeros or "0." and four zeros, a separator and "E-324".
  char16_t out[48];
  char16_t* p = out;
  auto digits = [&](int from, int to) {
    for (int i = from; i < to; ++i) *p++ = static_cast<char16_t>(d.digits[i]);
  };
  auto zeros = [&](int n) { p = std::fill_n(p, n, u'0'); };
  if (value < 0) *p++ = u'-';
  // Plain notation from 10^-5 up to below 10^15; otherwise mantissa and exponent
  // ("1E20", "1,5E-7").
  if (d.exponent >= 15 || d.exponent < -5) {
    // 1.5E-7 has the digits 15 and exponent -7: "1", the separator, "5", "E", then "-7" with the
    // minus from to_chars. A single digit gets no separator.
    digits(0, 1);
    if (d.count > 1) {
      *p++ = decimal;
      digits(1, d.count);
    }
    *p++ = u'E';
    char exponent[8];
    const char* end = std::to_chars(exponent, exponent + sizeof exponent, d.exponent).ptr;
    p = std::copy(static_cast<const char*>(exponent), end, p);
  } else if (d.exponent < 0) {
    *p++ = u'0';
    *p++ = decimal;
    // 0.05 has the digit 5 and exponent -2, so one zero stands between the separator and the 5.
    zeros(-d.exponent - 1);
    digits(0, d.count);
  } else if (d.count <= d.exponent + 1) {
    // An integral value: 1200 has the digits 12 and exponent 3, so two zeros fill it up.
    digits(0, d.count);
    zeros(d.exponent + 1 - d.count);
  } else {
    // 123.45 has exponent 2, so three digits go before the separator and two after.
    digits(0, d.exponent + 1);
    *p++ = decimal;
    digits(d.exponent + 1, d.count);
  }
  text.assign(std::u16string_view(out, static_cast<size_t>(p - out)));
}

namespace {

bool parseFloat(const UnicodeString& s, char16_t decimal, char16_t alternative,
                double& value) noexcept {
  const UnicodeString trimmed = Trim(s);
  const std::u16string_view v = trimmed.view();
  std::string ascii;
  size_t i = 0;
  if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) {
    // Only a minus is copied, because from_chars refuses a leading plus.
    if (v[i] == u'-') ascii += '-';
    ++i;
  }
  int mantissaDigits = 0;
  bool seenDecimal = false;
  for (; i < v.size(); ++i) {
    const char16_t c = v[i];
    if (c >= u'0' && c <= u'9') {
      ascii += static_cast<char>(c);
      ++mantissaDigits;
    } else if (!seenDecimal && (c == decimal || c == alternative)) {
      // Either separator is written as the '.' that from_chars expects, and only once; a second
      // one ends the loop and fails the end check below.
      ascii += '.';
      seenDecimal = true;
    } else {
      break;
    }
  }
  // Refuses a lone sign or separator, and also the "NAN" and "INF" that FloatToStr writes.
  if (mantissaDigits == 0) return false;
  if (i < v.size() && (v[i] == u'e' || v[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) {
      if (v[i] == u'-') ascii += '-';
      ++i;
    }
    int exponentDigits = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i, ++exponentDigits) {
      ascii += static_cast<char>(v[i]);
    }
    if (exponentDigits == 0) return false;
  }
  if (i != v.size()) return false;
  double parsed = 0;
  const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
  // A magnitude too large for a double, such as "1E999", sets ec and fails; value is still
  // unchanged then.
  if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

bool TryStrToFloat(const UnicodeString& s, double& value) noexcept {
  const char16_t decimal = FormatSettings().DecimalSeparator;
  // Passing the same separator twice leaves no alternative one.
  return parseFloat(s, decimal, decimal, value);
}

bool TryTextToFloat(const UnicodeString& s, double& value) noexcept {
  return parseFloat(s, FormatSettings().DecimalSeparator, u'.', value);
}

double StrToFloat(const UnicodeString& s) {
  double value = 0;
  if (!TryStrToFloat(s, value)) {
    throw EConvertError(quoted(s) + u" no es un valor de punto flotante válido");
  }
  return value;
}

UnicodeString ReplaceAll(const UnicodeString& s, const UnicodeString& from,
                         const UnicodeString& to) {
  // An empty pattern would match at pos without moving it, and the loop would not end.
  if (from.isEmpty()) return s;
  const std::u16string_view v = s.view();
  const std::u16string_view f = from.view();
  std::u16string out;
  size_t pos = 0;
  // The search goes on in the source after each match, so matches do not overlap and inserted text
  // is not searched again: "aa" to "b" turns "aaa" into "ba".
  for (size_t hit = v.find(f); hit != std::u16string_view::npos; hit = v.find(f, pos)) {
    out.append(v.substr(pos, hit - pos));
    out.append(to.view());
    pos = hit + f.size();
  }
  // Each match moves pos past 0, so 0 means none was found and s is returned without building a
  // new text.
  if (pos == 0) return s;
  out.append(v.substr(pos));
  return UnicodeString(std::u16string_view(out));
}

// Inner quotes are doubled first; the other order would double the enclosing ones too. it's
// becomes 'it''s'.
UnicodeString QuotedStr(const UnicodeString& s) { return quoted(ReplaceAll(s, u"'", u"''")); }
