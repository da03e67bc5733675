#pragma once
// Dates as TDateTime (days since 1899-12-30, time of day as the fraction).

#include "platform/rtl/Variant.h"

TDateTime EncodeDate(int year, int month, int day);  // raises EConvertError on an invalid date
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
TDateTime Now();   // local date and time
TDateTime Date();  // local date
// Format tokens: d dd m mm yyyy yy h hh n nn s ss and the separators "/" ":" (the
// process's separators), literal text between double or single quotes, other
// characters as they stand.
UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value);
// The short date, and the long time too when the value has a time part.
UnicodeString DateTimeToStr(TDateTime value);
UnicodeString DateToStr(TDateTime value);
// Reads a date (and optional time) in the process's short date order.
TDateTime StrToDateTime(const UnicodeString& s);  // raises EConvertError "'<s>' no es una fecha válida"
