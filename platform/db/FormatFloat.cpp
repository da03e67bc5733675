/*
 * Turns a number into text by a display picture. The picture is split at semicolons, each section
 * is parsed into literal text and digit counts, and these are kept, so that writing a value needs
 * only rounding and layout. Rounding works on decimal characters, not on the binary value, and
 * comes before the choice of section, so that a value rounding to zero counts as zero and shows no
 * sign. The separators are read from the format settings at each write, not stored with the
 * picture.
 */
#include "platform/db/FormatFloat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

namespace {

using Section = FloatFormat::Section;

// Gives at least one section, empty for an empty format, so the constructor may read sections[0].
// A semicolon between quotes does not split, and a quote left open makes the rest one section. The
// views point into `format`, which must outlive them.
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

// Literal text goes to the prefix until the first placeholder and to the suffix after it. The
// first literal after the digits ends them: in "0.00 (0)" the last 0 is plain text of the suffix "
// (0)".
Section parse(std::u16string_view section) {
  Section p;
  bool afterPoint = false;
  bool seenZero = false;
  bool digitsDone = false;
  for (size_t i = 0; i < section.size(); ++i) {
    char16_t c = section[i];
    std::u16string& literal = p.hasDigits ? p.suffix : p.prefix;
    if (c == u'\'' || c == u'"') {
      size_t end = section.find(c, i + 1);
      // A quote without its pair runs to the end of the section.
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
      // A comma after the point is consumed without effect.
      if (!afterPoint) p.grouping = true;
    } else if (afterPoint) {
      ++p.maxDecimals;
      // A '0' makes the optional places before it required too: "0.#0" has minDecimals 2.
      if (c == u'0') p.minDecimals = p.maxDecimals;
    } else if (c == u'0' || seenZero) {
      // From the first '0' on, a '#' counts as a required digit as well: "0##" gives minInteger 3,
      // "##0" gives 1.
      seenZero = true;
      ++p.minInteger;
    }
  }
  return p;
}

// |value| as integer and decimal digits, rounded half away from zero to `decimals` on its
// 15-significant-digit decimal form (so 2.675 gives 2.68, as users of the suite expect).
// The digits are kept on the stack unless the value or the picture needs more.
class DecimalForm {
 public:
  DecimalForm(double value, int decimals);
  // Not copyable, since digits_ may point into the object's own local_.
  DecimalForm(const DecimalForm&) = delete;
  DecimalForm& operator=(const DecimalForm&) = delete;

  std::string_view integer() const noexcept {
    return std::string_view(digits_, static_cast<size_t>(integerLength_));
  }
  std::string_view fraction() const noexcept {
    return std::string_view(digits_ + integerLength_, static_cast<size_t>(decimals_));
  }
  bool isZero() const noexcept {
    return std::all_of(digits_, digits_ + integerLength_ + decimals_,
                       [](char d) { return d == '0'; });
  }

 private:
  char local_[128];
  std::unique_ptr<char[]> heap_;
  char* digits_ = local_;
  int integerLength_ = 0;
  int decimals_ = 0;
};

// Lays the 15 significant digits out in fixed notation with one digit too many, then rounds by
// that digit. For 2.675 and two decimals the digits are "2675"; the final 5 raises the 7, leaving
// "268", read as integer "2" and fraction "68".
DecimalForm::DecimalForm(double value, int decimals) : decimals_(decimals) {
  // "d.dddddddddddddde+XX", as printf's "%.14e" writes it ("inf" and "nan" as they are).
  char buffer[64];
  char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                            std::chars_format::scientific, 14)
                  .ptr;
  *end = '\0';
  char significant[15];
  int count = 0;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.' && count < 15) significant[count++] = *p;
  int exponent = 0;
  if (*p == 'e') {
    const char* from = p + 1;
    bool negative = *from == '-';
    if (*from == '+' || *from == '-') ++from;
    std::from_chars(from, end, exponent);
    if (negative) exponent = -exponent;
  }
  int before = exponent + 1;  // digits before the point
  // A value below 1 still gets one integer digit, '0'. For 0.05 the exponent is -2 and `before` is
  // -1, so its first significant digit lands at index 2, the second decimal.
  integerLength_ = std::max(before, 1);
  // The integer digits, the wanted decimals, one more that decides the rounding, and room
  // for a carry into a new first digit.
  const size_t size = static_cast<size_t>(integerLength_ + decimals + 2);
  if (size > std::size(local_)) {
    heap_ = std::make_unique_for_overwrite<char[]>(size);
    digits_ = heap_.get();
  }
  // The first cell stays free for the carry: 9.99 to one decimal has the digits "999", which
  // become "00" with a new '1' in front, so integerLength_ grows to 2 and the result is 10.0.
  char* fixed = digits_ + 1;  // the carry goes before
  const int fixedLength = integerLength_ + decimals + 1;
  std::fill_n(fixed, fixedLength, '0');
  for (int i = 0; i < count; ++i) {
    int at = integerLength_ - before + i;
    // Digits beyond the rounding one are dropped, as that digit alone decides.
    if (at < fixedLength) fixed[at] = significant[i];
  }
  bool up = fixed[fixedLength - 1] >= '5';
  int i = fixedLength - 1;  // the rounding digit is dropped
  if (up) {
    while (i > 0 && fixed[i - 1] == '9') fixed[--i] = '0';
    if (i == 0) {
      *digits_ = '1';
      ++integerLength_;
      // digits_ stays on the carry cell here; without a new first digit it moves on to `fixed`.
      return;
    }
    ++fixed[i - 1];
  }
  digits_ = fixed;
}

// Writes `section` with the digits of `form`, after a minus sign when `minus`.
void render(const Section& section, const DecimalForm& form, bool minus, UnicodeString& text) {
  // Drops zero decimals down to the required count: 1.50 with "0.0#" keeps only the 5.
  std::string_view fraction = form.fraction();
  while (fraction.size() > static_cast<size_t>(section.minDecimals) && fraction.back() == '0')
    fraction.remove_suffix(1);
  std::string_view integer = form.integer();
  // Leading zeros go first, so that "###" shows nothing for 0; the padding then brings back as
  // many as the section requires, two for 7 with "000".
  size_t firstNonZero = integer.find_first_not_of('0');
  integer =
      firstNonZero == std::string_view::npos ? std::string_view() : integer.substr(firstNonZero);
  const size_t minInteger = static_cast<size_t>(section.minInteger);
  const size_t padding = integer.size() < minInteger ? minInteger - integer.size() : 0;
  const size_t integerLength = integer.size() + padding;
  // Padding zeros are grouped like other digits. Seven digits take (7 - 1) / 3 = 2 separators.
  const size_t groups = section.grouping && integerLength > 0 ? (integerLength - 1) / 3 : 0;
  // Must count exactly what is written below, since the buffer is sized by it and the text is
  // taken at this length.
  const size_t length = (minus ? 1 : 0) + section.prefix.size() + integerLength + groups +
                        (fraction.empty() ? 0 : 1 + fraction.size()) + section.suffix.size();

  char16_t local[128];
  std::unique_ptr<char16_t[]> heap;
  char16_t* begin = local;
  if (length > std::size(local)) {
    heap = std::make_unique_for_overwrite<char16_t[]>(length);
    begin = heap.get();
  }
  const TFormatSettings& fs = FormatSettings();
  char16_t* out = begin;
  // The sign precedes the literal prefix, as in "-$5".
  if (minus) *out++ = u'-';
  out = std::copy(section.prefix.begin(), section.prefix.end(), out);
  for (size_t i = 0; i < integerLength; ++i) {
    // A separator goes where the digits left are a multiple of three: in 1234 before the 2, with
    // three left.
    if (section.grouping && i > 0 && (integerLength - i) % 3 == 0) *out++ = fs.ThousandSeparator;
    *out++ = i < padding ? u'0' : static_cast<char16_t>(integer[i - padding]);
  }
  if (!fraction.empty()) {
    *out++ = fs.DecimalSeparator;
    out = std::copy(fraction.begin(), fraction.end(), out);
  }
  out = std::copy(section.suffix.begin(), section.suffix.end(), out);
  text.assign(std::u16string_view(begin, length));
}

}  // namespace

// The sections view the format's characters, but parse copies the literals it keeps. An empty
// second or third section stays unset, so write falls back to the positive one; sections after the
// third are ignored.
FloatFormat::FloatFormat(const UnicodeString& format) : format_(format) {
  if (format.isEmpty()) return;
  std::vector<std::u16string_view> sections = splitSections(format.view());
  positive_ = parse(sections[0]);
  if (sections.size() > 1 && !sections[1].empty()) negative_ = parse(sections[1]);
  if (sections.size() > 2 && !sections[2].empty()) zero_ = parse(sections[2]);
}

void FloatFormat::write(double value, UnicodeString& text) const {
  if (format_.isEmpty()) {
    FloatToStr(value, text);
    return;
  }
  // Without digit placeholders the first section is shown as plain text for every value, negative
  // and zero included.
  if (!positive_.hasDigits) {
    text.assign(positive_.prefix);
    return;
  }
  // Whether the value counts as zero is decided with the positive section's decimals: -0.004 with
  // "0.00" rounds to zero and is written without a minus sign.
  const DecimalForm form(value, positive_.maxDecimals);
  const bool roundsToZero = form.isZero();
  if (zero_ && roundsToZero) {
    render(*zero_, DecimalForm(0.0, zero_->maxDecimals), false, text);
  } else if (value < 0 && !roundsToZero) {
    // The negative section rounds the original value again to its own decimals and gets no added
    // sign: -5 with "0;(0)" gives "(5)".
    if (negative_)
      render(*negative_, DecimalForm(value, negative_->maxDecimals), false, text);
    else
      render(positive_, form, true, text);
  } else {
    render(positive_, form, false, text);
  }
}

UnicodeString FormatFloat(const UnicodeString& format, double value) {
  UnicodeString text;
  FloatFormat(format).write(value, text);
  return text;
}
