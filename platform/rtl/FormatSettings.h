#pragma once
// The process's format settings, read once from the system locale (LC_ALL, LC_NUMERIC,
// LC_TIME, LANG) through Qt-independent rules; when the locale gives none (C or POSIX),
// the values of Spanish (Colombia): short date "d/MM/yyyy", date separator "/",
// decimal ",", thousands ".", currency "$" before the amount without a blank, two decimals.
// The settings are process-wide and may be changed (the value-list dialog sets a blank
// short date format). Thread rule: the settings are changed on the user-interface thread
// only, while no other thread formats; any number of threads may format with them at once.

#include "platform/rtl/DateTimePatternCache.h"
#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

struct TFormatSettings {
  UnicodeString ShortDateFormat;  // e.g. "d/MM/yyyy"
  UnicodeString LongTimeFormat;   // e.g. "hh:nn:ss"
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  char16_t DecimalSeparator = u',';
  char16_t ThousandSeparator = u'.';
  UnicodeString CurrencyString;  // e.g. "$"
  int CurrencyFormat = 0;        // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int CurrencyDecimals = 2;
  // ShortDateFormat and LongTimeFormat read into patterns; not a setting of its own.
  DateTimePatternCache DateTimePatterns;
};

YRTL_EXPORT TFormatSettings& FormatSettings();
// Re-reads the locale; tests use it after changing the environment.
YRTL_EXPORT void LoadFormatSettingsFromLocale();
// The Spanish (Colombia) values, as above.
YRTL_EXPORT TFormatSettings ColombianFormatSettings();
