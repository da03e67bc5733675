#include "suite/base/ExcelNumberFormat.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// Characters a spreadsheet format shows as they are without quotes.
constexpr std::u16string_view kPlainLiterals = u"$-+():!^&'~{}<>= ";

// One picture split into its parts; empty when it does not map.
struct Picture {
  std::u16string prefix, suffix;
  int integerZeros = 0;
  bool grouping = false;
  bool hasDigits = false;
  bool hasPoint = false;
  std::string decimals;  // the "0" and "#" after the point, in order
};

std::optional<Picture> parse(std::u16string_view format) {
  Picture p;
  bool digitsEnded = false;
  for (size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    bool placeholder = c == u'0' || c == u'#' || c == u',' || c == u'.';
    if (placeholder) {
      if (digitsEnded) return std::nullopt;  // literal text among the digits
      if (c == u'.') {
        if (p.hasPoint) return std::nullopt;
        p.hasPoint = true;
      } else if (c == u',') {
        if (p.hasPoint) return std::nullopt;
        p.grouping = true;
      } else if (p.hasPoint) {
        p.decimals += static_cast<char>(c);
      } else if (c == u'0') {
        ++p.integerZeros;
      }
      p.hasDigits = p.hasDigits || c == u'0' || c == u'#';
      continue;
    }
    if (c == u';') return std::nullopt;  // sections
    if (p.hasDigits || p.hasPoint) digitsEnded = true;
    std::u16string& literal = digitsEnded ? p.suffix : p.prefix;
    if (c == u'\'' || c == u'"') {
      size_t end = format.find(c, i + 1);
      if (end == std::u16string_view::npos) return std::nullopt;
      literal += format.substr(i + 1, end - i - 1);
      i = end;
    } else {
      literal += c;
    }
  }
  // A quote inside literal text has no simple spreadsheet form.
  if (!p.hasDigits || p.prefix.find(u'"') != std::u16string::npos ||
      p.suffix.find(u'"') != std::u16string::npos)
    return std::nullopt;
  return p;
}

std::string integerPart(const Picture& p) {
  if (!p.grouping)
    return p.integerZeros > 0 ? std::string(static_cast<size_t>(p.integerZeros), '0') : "#";
  size_t width = static_cast<size_t>(std::max(4, p.integerZeros));
  std::string digits(width - static_cast<size_t>(p.integerZeros), '#');
  digits.append(static_cast<size_t>(p.integerZeros), '0');
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// Literal text in the spreadsheet's syntax: plain where it reads as itself, else quoted.
std::string literal(std::u16string_view text) {
  std::u16string out;
  bool quoted = false;
  for (char16_t c : text) {
    bool plain = kPlainLiterals.find(c) != std::u16string_view::npos;
    if (plain == quoted) {
      out += u'"';
      quoted = !quoted;
    }
    out += c;
  }
  if (quoted) out += u'"';
  return UnicodeString(out).toUtf8();
}

}  // namespace

std::string ExcelNumberFormat(const UnicodeString& displayFormat) {
  std::optional<Picture> p = parse(displayFormat.view());
  if (!p) return {};
  std::string format = literal(p->prefix) + integerPart(*p);
  if (!p->decimals.empty()) format += "." + p->decimals;
  return format + literal(p->suffix);
}
