#include "platform/rtl/StringUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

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

UnicodeString quoted(const UnicodeString& s) { return u"'" + s + u"'"; }

// Shortest round-trip digits and decimal exponent of a finite, non-zero magnitude:
// value = 0.d1d2d3... * 10^(exponent + 1), i.e. d1 stands at 10^exponent.
void shortestDigits(double magnitude, std::string& digits, int& exponent) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  const std::string text(buf, res.ptr);
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  exponent = std::stoi(text.substr(e + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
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
  if (i == v.size()) return false;
  const int64_t base = hex ? 16 : 10;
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
    if (magnitude > limit) return false;
  }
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

UnicodeString IntToStr(int64_t value) { return UnicodeString::fromUtf8(std::to_string(value)); }

UnicodeString FloatToStr(double value) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  if (value == 0) return u"0";
  std::string digits;
  int exponent = 0;
  shortestDigits(std::fabs(value), digits, exponent);
  const char decimal = '.';  // becomes the process's separator below
  std::string out = value < 0 ? "-" : "";
  const int count = static_cast<int>(digits.size());
  // Plain notation from 10^-5 up to below 10^15; otherwise mantissa and exponent
  // ("1E20", "1,5E-7").
  if (exponent >= 15 || exponent < -5) {
    out += digits[0];
    if (count > 1) {
      out += decimal;
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(exponent);
  } else if (exponent < 0) {
    out += "0";
    out += decimal;
    out += std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (count <= exponent + 1) {
    out += digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(exponent + 1)) + decimal +
           digits.substr(static_cast<size_t>(exponent + 1));
  }
  std::u16string wide;
  for (const char c : out) {
    wide += c == decimal ? FormatSettings().DecimalSeparator : static_cast<char16_t>(c);
  }
  return UnicodeString(std::u16string_view(wide));
}

namespace {

bool parseFloat(const UnicodeString& s, char16_t decimal, char16_t alternative,
                double& value) noexcept {
  const UnicodeString trimmed = Trim(s);
  const std::u16string_view v = trimmed.view();
  std::string ascii;
  size_t i = 0;
  if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) {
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
      ascii += '.';
      seenDecimal = true;
    } else {
      break;
    }
  }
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
  if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

bool TryStrToFloat(const UnicodeString& s, double& value) noexcept {
  const char16_t decimal = FormatSettings().DecimalSeparator;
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
  if (from.isEmpty()) return s;
  const std::u16string_view v = s.view();
  const std::u16string_view f = from.view();
  std::u16string out;
  size_t pos = 0;
  for (size_t hit = v.find(f); hit != std::u16string_view::npos; hit = v.find(f, pos)) {
    out.append(v.substr(pos, hit - pos));
    out.append(to.view());
    pos = hit + f.size();
  }
  if (pos == 0) return s;
  out.append(v.substr(pos));
  return UnicodeString(std::u16string_view(out));
}

UnicodeString QuotedStr(const UnicodeString& s) { return quoted(ReplaceAll(s, u"'", u"''")); }
