#include "platform/db/FormatFloat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

namespace {

// One section of a picture, split into literal text around the digit placeholders.
struct Picture {
  std::u16string prefix;
  std::u16string suffix;
  int minInteger = 0;   // '0' placeholders from the first '0' before the point
  int minDecimals = 0;  // '0' after the point
  int maxDecimals = 0;  // '0' and '#' after the point
  bool grouping = false;
  bool hasDigits = false;
};

std::vector<std::u16string_view> splitSections(std::u16string_view format) {
  std::vector<std::u16string_view> sections;
  size_t start = 0;
  char16_t quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

Picture parse(std::u16string_view section) {
  Picture p;
  bool afterPoint = false;
  bool seenZero = false;
  bool digitsDone = false;
  for (size_t i = 0; i < section.size(); ++i) {
    char16_t c = section[i];
    std::u16string& literal = p.hasDigits ? p.suffix : p.prefix;
    if (c == u'\'' || c == u'"') {
      size_t end = section.find(c, i + 1);
      if (end == std::u16string_view::npos) end = section.size();
      literal += section.substr(i + 1, end - i - 1);
      i = end;
      if (p.hasDigits) digitsDone = true;
      continue;
    }
    bool placeholder = (c == u'0' || c == u'#' || c == u'.' || c == u',') && !digitsDone;
    if (!placeholder) {
      literal += c;
      if (p.hasDigits) digitsDone = true;
      continue;
    }
    p.hasDigits = true;
    if (c == u'.') {
      afterPoint = true;
    } else if (c == u',') {
      if (!afterPoint) p.grouping = true;
    } else if (afterPoint) {
      ++p.maxDecimals;
      if (c == u'0') p.minDecimals = p.maxDecimals;
    } else if (c == u'0' || seenZero) {
      seenZero = true;
      ++p.minInteger;
    }
  }
  return p;
}

// |value| as integer and decimal digits, rounded half away from zero to `decimals` on its
// 15-significant-digit decimal form (so 2.675 gives 2.68, as users of the suite expect).
void decimalForm(double value, int decimals, std::string& integer, std::string& fraction) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  char digits[16];
  int count = 0;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.' && count < 15) digits[count++] = *p;
  int before = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;  // digits before the point
  int integerLength = std::max(before, 1);
  // The integer digits, the wanted decimals and one more that decides the rounding.
  std::vector<char> fixed(static_cast<size_t>(integerLength + decimals + 1), '0');
  for (int i = 0; i < count; ++i) {
    size_t at = static_cast<size_t>(integerLength - before + i);
    if (at < fixed.size()) fixed[at] = digits[i];
  }
  bool up = fixed.back() >= '5';
  fixed.pop_back();
  if (up) {
    size_t i = fixed.size();
    while (i > 0 && fixed[i - 1] == '9') fixed[--i] = '0';
    if (i == 0) {
      fixed.insert(fixed.begin(), '1');
      ++integerLength;
    } else {
      ++fixed[i - 1];
    }
  }
  integer.assign(fixed.data(), static_cast<size_t>(integerLength));
  fraction.assign(fixed.data() + integerLength, static_cast<size_t>(decimals));
}

std::u16string render(const Picture& p, double value) {
  std::string integer, decimals;
  decimalForm(value, p.maxDecimals, integer, decimals);
  while (decimals.size() > static_cast<size_t>(p.minDecimals) && decimals.back() == '0')
    decimals.pop_back();
  size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
  if (integer.size() < static_cast<size_t>(p.minInteger))
    integer.insert(0, static_cast<size_t>(p.minInteger) - integer.size(), '0');

  const TFormatSettings& fs = FormatSettings();
  std::u16string out = p.prefix;
  for (size_t i = 0; i < integer.size(); ++i) {
    if (p.grouping && i > 0 && (integer.size() - i) % 3 == 0) out += fs.ThousandSeparator;
    out += static_cast<char16_t>(integer[i]);
  }
  if (!decimals.empty()) {
    out += fs.DecimalSeparator;
    for (char d : decimals) out += static_cast<char16_t>(d);
  }
  out += p.suffix;
  return out;
}

bool roundsToZero(const Picture& p, double value) {
  std::string integer, decimals;
  decimalForm(value, p.maxDecimals, integer, decimals);
  return integer.find_first_not_of('0') == std::string::npos &&
         decimals.find_first_not_of('0') == std::string::npos;
}

}  // namespace

UnicodeString FormatFloat(const UnicodeString& format, double value) {
  if (format.isEmpty()) return FloatToStr(value);
  std::vector<std::u16string_view> sections = splitSections(format.view());
  Picture positive = parse(sections[0]);
  if (!positive.hasDigits) return UnicodeString(positive.prefix);
  if (sections.size() > 2 && !sections[2].empty() && roundsToZero(positive, value))
    return UnicodeString(render(parse(sections[2]), 0.0));
  if (value < 0 && !roundsToZero(positive, value)) {
    if (sections.size() > 1 && !sections[1].empty())
      return UnicodeString(render(parse(sections[1]), value));
    std::u16string text = render(positive, value);
    text.insert(text.begin(), u'-');
    return UnicodeString(text);
  }
  return UnicodeString(render(positive, value));
}
