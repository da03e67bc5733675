// FormatReportValue: how the report prints a value, with or without a display format.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/db/FormatFloat.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportExpressionValues.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

namespace {

// One "%[-][width][.precision]kind" of a display format.
struct Directive {
  bool leftAligned = false;
  int width = 0;
  int precision = -1;  // none given
  char16_t kind = 0;   // m, n, f or d, in lower case
};

bool isDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// Widths and precisions are capped, so that a mistyped format cannot ask for a huge
// padding.
int readNumber(std::u16string_view s, size_t& i) {
  int n = 0;
  while (i < s.size() && isDigit(s[i])) n = std::min(n * 10 + (s[i++] - u'0'), 1000);
  return n;
}

// Reads the format directive starting at the "%" at `i`; on success `i` moves past it.
bool readDirective(std::u16string_view s, size_t& i, Directive& directive) {
  size_t j = i + 1;
  if (j < s.size() && s[j] == u'-') {
    directive.leftAligned = true;
    ++j;
  }
  directive.width = readNumber(s, j);
  if (j < s.size() && s[j] == u'.') {
    ++j;
    directive.precision = readNumber(s, j);
  }
  if (j >= s.size()) return false;
  const char16_t kind = s[j] >= u'A' && s[j] <= u'Z' ? s[j] + (u'a' - u'A') : s[j];
  if (kind != u'm' && kind != u'n' && kind != u'f' && kind != u'd') return false;
  directive.kind = kind;
  i = j + 1;
  return true;
}

// "0.00"-style pictures for FormatFloat: the integer part, then `decimals` zeros.
UnicodeString picture(bool thousands, int decimals) {
  UnicodeString p = thousands ? u"#,##0" : u"0";
  if (decimals > 0) p += u'.';
  for (int k = 0; k < decimals; ++k) p += u'0';
  return p;
}

UnicodeString currency(double value, int decimals) {
  const TFormatSettings& fs = FormatSettings();
  UnicodeString amount = FormatFloat(picture(true, decimals), value);
  const bool negative = !amount.isEmpty() && amount[0] == u'-';
  if (negative) amount = amount.substr(1);
  UnicodeString placed;
  switch (fs.CurrencyFormat) {
    case 1:
      placed = amount + fs.CurrencyString;
      break;
    case 2:
      placed = fs.CurrencyString + u" " + amount;
      break;
    case 3:
      placed = amount + u" " + fs.CurrencyString;
      break;
    default:
      placed = fs.CurrencyString + amount;
      break;
  }
  return negative ? u"-" + placed : placed;
}

UnicodeString integer(double value, int digits) {
  const int64_t n = report_expression::AsInteger(Variant(value));
  UnicodeString magnitude = IntToStr(n < 0 ? -n : n);
  while (magnitude.length() < digits) magnitude = u"0" + magnitude;
  return n < 0 ? u"-" + magnitude : magnitude;
}

UnicodeString applyDirective(const Directive& directive, double value) {
  UnicodeString text;
  switch (directive.kind) {
    case u'm':
      text = currency(value, directive.precision >= 0 ? directive.precision
                                                      : FormatSettings().CurrencyDecimals);
      break;
    case u'n':
      text = FormatFloat(picture(true, directive.precision >= 0 ? directive.precision : 2), value);
      break;
    case u'f':
      text = FormatFloat(picture(false, directive.precision >= 0 ? directive.precision : 2), value);
      break;
    default:
      text = integer(value, directive.precision);
      break;
  }
  UnicodeString padding;
  for (int k = text.length(); k < directive.width; ++k) padding += u' ';
  return directive.leftAligned ? text + padding : padding + text;
}

// The format with each directive replaced by the value, "%%" by "%"; nullopt when the format
// holds no directive (it is then a FormatFloat picture).
std::optional<UnicodeString> formatWithDirectives(std::u16string_view format, double value) {
  UnicodeString out;
  bool any = false;
  size_t i = 0;
  while (i < format.size()) {
    Directive directive;
    if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'%') {
      out += u'%';
      i += 2;
    } else if (format[i] == u'%' && readDirective(format, i, directive)) {
      out += applyDirective(directive, value);
      any = true;
    } else {
      out += format[i++];
    }
  }
  if (!any) return std::nullopt;
  return out;
}

UnicodeString dateText(TDateTime value) {
  // A value without a day is a time of day (TIME).
  if (std::trunc(value) == 0) return FormatDateTime(FormatSettings().LongTimeFormat, value);
  return DateTimeToStr(value);
}

// The value as a number for a display format, when it is one or a text that holds one.
std::optional<double> numberOf(const Variant& value) {
  switch (value.type()) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Double:
    case VarType::Date:
      return value.toDouble();
    case VarType::String:
    case VarType::AnsiText: {
      double d = 0;
      if (TryTextToFloat(value.toString(), d)) return d;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

UnicodeString plainText(const Variant& value) {
  switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
      return {};
    case VarType::SmallInt:
    case VarType::Integer:
      return IntToStr(value.toInt());
    case VarType::Double:
      return FloatToStr(value.toDouble());
    case VarType::Date:
      return dateText(value.toDateTime());
    default:
      return value.toString();
  }
}

}  // namespace

UnicodeString FormatReportValue(const Variant& value, const UnicodeString& displayFormat) {
  if (displayFormat.isEmpty() || value.isEmptyOrNull()) return plainText(value);
  const std::optional<double> number = numberOf(value);
  if (!number) return plainText(value);
  if (std::optional<UnicodeString> text = formatWithDirectives(displayFormat.view(), *number)) {
    return *text;
  }
  if (value.type() == VarType::Date) return FormatDateTime(displayFormat, *number);
  return FormatFloat(displayFormat, *number);
}
