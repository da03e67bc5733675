#include "platform/rtl/DateUtils.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>

#include "platform/rtl/DateTimePattern.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
  // + 135080 - 719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  // Division truncates toward zero, so a negative z is first moved down by 146096 to get the
  // floor; doe then stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March: doy 306 gives mp 10, hence month 1 and day 1.
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

// This is -25569: added to TDateTime days it gives days from 1970, subtracted it leads back.
const int64_t kEpochOffset = daysFromCivil(1899, 12, 30);

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, as it indexes the table; EncodeDate tests the month before it calls this.
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// The whole days (signed, truncated toward zero) and the milliseconds of the time of
// day; a negative value's fraction is a time of day too (-1.25 is 1899-12-29 06:00).
void split(TDateTime value, int64_t& days, int64_t& ms) {
  // Rounding the whole value before the split lets a carry reach the day: 0.9999999999 becomes
  // 86400000 ms, which is day 1 at 00:00 and not hour 24.
  const auto total = static_cast<int64_t>(std::llround(std::fabs(value) * kMsPerDay));
  days = total / kMsPerDay;
  ms = total % kMsPerDay;
  // The sign goes to the days alone, so -0.25 and 0.25 are both 06:00 of 1899-12-30.
  if (value < 0) days = -days;
}

DateTimeParts partsOf(TDateTime value) {
  int64_t days = 0;
  int64_t ms = 0;
  split(value, days, ms);
  DateTimeParts p;
  civilFromDays(days + kEpochOffset, p.year, p.month, p.day);
  p.millisecond = static_cast<int>(ms % 1000);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.hour = static_cast<int>(ms / 3600000);
  return p;
}

// Puts into `text` what write(begin) puts at `begin` and ends at the pointer it returns,
// written on the stack unless it may be longer than every usual format gives.
template <class Write>
void written(size_t maxLength, UnicodeString& text, Write write) {
  char16_t local[256];
  std::unique_ptr<char16_t[]> heap;
  char16_t* begin = local;
  if (maxLength > std::size(local)) {
    heap = std::make_unique_for_overwrite<char16_t[]>(maxLength);
    begin = heap.get();
  }
  const char16_t* end = write(begin);
  // The string changes only after write has returned, so it keeps its old content if write throws.
  text.assign(std::u16string_view(begin, static_cast<size_t>(end - begin)));
}

template <class Function>
UnicodeString returned(Function function) {
  UnicodeString text;
  function(text);
  return text;
}

std::shared_ptr<const DateTimePattern> settingsPattern(DateTimePatternCache::Slot slot) {
  const TFormatSettings& fs = FormatSettings();
  return fs.DateTimePatterns.pattern(
      slot, slot == DateTimePatternCache::Slot::ShortDate ? fs.ShortDateFormat : fs.LongTimeFormat);
}

UnicodeString invalidDate(const UnicodeString& s) { return u"'" + s + u"' no es una fecha válida"; }

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month)) {
    throw EConvertError(u"Argumento no válido para codificar fecha");
  }
  return static_cast<double>(
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    throw EConvertError(u"Argumento no válido para codificar hora");
  }
  const int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<double>(ms) / kMsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const DateTimeParts p = partsOf(value);
  year = p.year, month = p.month, day = p.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  const DateTimeParts p = partsOf(value);
  hour = p.hour, minute = p.minute, second = p.second, millisecond = p.millisecond;
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  // EncodeTime refuses second 60, which a leap second may give, so the second is held at 59. A
  // plain sum is right because present dates are positive.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                    static_cast<int>(ms.count()));
}

TDateTime Date() { return std::floor(Now()); }

void FormatDateTime(const DateTimePattern& pattern, TDateTime value, UnicodeString& text) {
  const DateTimeParts parts = partsOf(value);
  const TFormatSettings& fs = FormatSettings();
  written(pattern.maxLength(), text, [&](char16_t* out) {
    return pattern.write(parts, fs.DateSeparator, fs.TimeSeparator, out);
  });
}

UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value) {
  return returned(
      [&](UnicodeString& text) { FormatDateTime(DateTimePattern(format), value, text); });
}

UnicodeString DateToStr(TDateTime value) {
  return returned([&](UnicodeString& text) {
    // The temporary shared pointer lives until the call ends, so the pattern stays valid even if
    // the cache replaces it meanwhile.
    FormatDateTime(*settingsPattern(DateTimePatternCache::Slot::ShortDate), value, text);
  });
}

UnicodeString DateTimeToStr(TDateTime value) {
  return returned([&](UnicodeString& text) { DateTimeToStr(value, text); });
}

void DateTimeToStr(TDateTime value, UnicodeString& text) {
  const DateTimeParts parts = partsOf(value);
  const TFormatSettings& fs = FormatSettings();
  const auto date = settingsPattern(DateTimePatternCache::Slot::ShortDate);
  // Without a time part this stays null, and then neither the blank nor the time is counted or
  // written.
  const auto time = parts.hasTime() ? settingsPattern(DateTimePatternCache::Slot::LongTime)
                                    : std::shared_ptr<const DateTimePattern>();
  const size_t maxLength = date->maxLength() + (time ? 1 + time->maxLength() : 0);
  written(maxLength, text, [&](char16_t* out) {
    out = date->write(parts, fs.DateSeparator, fs.TimeSeparator, out);
    if (time) {
      *out++ = u' ';
      out = time->write(parts, fs.DateSeparator, fs.TimeSeparator, out);
    }
    return out;
  });
}

int ExpandTwoDigitYear(int year) noexcept { return year + (year < 50 ? 2000 : 1900); }

TDateTime StrToDateTime(const UnicodeString& s) {
  const TFormatSettings& fs = FormatSettings();
  const UnicodeString trimmed = Trim(s);
  const std::u16string_view v = trimmed.view();
  size_t i = 0;
  auto number = [&](int& out, int& digits) {
    out = 0;
    digits = 0;
    while (i < v.size() && v[i] >= u'0' && v[i] <= u'9' && digits < 9) {
      out = out * 10 + (v[i++] - u'0');
      ++digits;
    }
    return digits > 0;
  };
  auto separator = [&](char16_t sep) {
    if (i < v.size() && (v[i] == sep || (sep == fs.DateSeparator && v[i] == u'/'))) {
      ++i;
      return true;
    }
    return false;
  };

  // Order of day, month and year as they first appear in the short date format.
  std::u16string order;
  for (const char16_t c : fs.ShortDateFormat.view()) {
    const char16_t l = c | 0x20;
    if ((l == u'd' || l == u'm' || l == u'y') && order.find(l) == std::u16string::npos) order += l;
  }
  if (order.size() != 3) order = u"dmy";

  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && !separator(fs.DateSeparator)) throw EConvertError(invalidDate(s));
    if (!number(parts[k], digits[k])) throw EConvertError(invalidDate(s));
  }
  int day = 0, month = 0, year = 0, yearDigits = 0;
  for (int k = 0; k < 3; ++k) {
    if (order[static_cast<size_t>(k)] == u'd') day = parts[k];
    if (order[static_cast<size_t>(k)] == u'm') month = parts[k];
    if (order[static_cast<size_t>(k)] == u'y') year = parts[k], yearDigits = digits[k];
  }
  if (yearDigits <= 2) year = ExpandTwoDigitYear(year);

  int hour = 0, minute = 0, second = 0, ms = 0, d = 0;
  if (i < v.size()) {
    if (v[i] > 32) throw EConvertError(invalidDate(s));
    while (i < v.size() && v[i] <= 32) ++i;
    if (!number(hour, d) || !separator(fs.TimeSeparator) || !number(minute, d)) {
      throw EConvertError(invalidDate(s));
    }
    if (separator(fs.TimeSeparator) && !number(second, d)) throw EConvertError(invalidDate(s));
    if (i < v.size() && v[i] == u'.' && (++i, !number(ms, d))) throw EConvertError(invalidDate(s));
    if (i != v.size()) throw EConvertError(invalidDate(s));
  }
  try {
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, minute, second, ms);
    return date < 0 ? date - time : date + time;
  } catch (const EConvertError&) {
    throw EConvertError(invalidDate(s));
  }
}
