#pragma once
// Dates as TDateTime (days since 1899-12-30, time of day as the fraction).

#include "platform/rtl/RtlExport.h"
#include "platform/rtl/Variant.h"

class DateTimePattern;

// Raise EConvertError "Argumento no válido para codificar fecha" (years 1 to 9999) and
// "Argumento no válido para codificar hora".
YRTL_EXPORT TDateTime EncodeDate(int year, int month, int day);
YRTL_EXPORT TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// A negative value's fraction is a time of day too: -1.25 is 1899-12-29 06:00.
YRTL_EXPORT void DecodeDate(TDateTime value, int& year, int& month, int& day);
YRTL_EXPORT void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
YRTL_EXPORT TDateTime Now();   // local date and time
YRTL_EXPORT TDateTime Date();  // local date
// Format tokens (any letter case): d dd m mm yyyy yy h hh n nn s ss z zzz and the
// separators "/" ":" (the process's separators), literal text between double or
// single quotes, other characters as they stand.
YRTL_EXPORT UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value);
// The short date, and the long time too when the value has a time part.
YRTL_EXPORT UnicodeString DateTimeToStr(TDateTime value);
// The same texts written into `text` through UnicodeString::assign, which keeps the block
// of a string that is its sole owner: a caller writing many values reuses one string. A
// caller that formats many values with one format reads it once into a DateTimePattern.
YRTL_EXPORT void FormatDateTime(const DateTimePattern& pattern, TDateTime value,
                                UnicodeString& text);
YRTL_EXPORT void DateTimeToStr(TDateTime value, UnicodeString& text);
YRTL_EXPORT UnicodeString DateToStr(TDateTime value);
// The year a date written with two digits (or one) means: 0-49 are 2000-2049, 50-99 are
// 1950-1999. Every reader of typed dates takes years through it.
YRTL_EXPORT int ExpandTwoDigitYear(int year) noexcept;
// Reads a date (and optional time "h:n[:s[.z]]" after blanks) in the process's short
// date order; "/" is accepted besides the date separator; two-digit years are 1950-2049
// (ExpandTwoDigitYear).
YRTL_EXPORT TDateTime
StrToDateTime(const UnicodeString& s);  // raises EConvertError "'<s>' no es una fecha válida"
