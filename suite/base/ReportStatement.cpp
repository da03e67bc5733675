/*
 * Derives the report's statement from the company's form statement by swapping the literal company
 * condition for placeholders plus a date range, then adding the values under the same names.
 * Whatever follows that condition is kept.
 */
#include "suite/base/ReportStatement.h"

#include <cmath>
#include <cstdio>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StringUtils.h"

namespace {

// Flooring drops the time of day, so 45352.75 and 45352 give the same text; zero padding keeps the
// width fixed.
UnicodeString DayText(TDateTime day, const char* timeOfDay) {
  int year = 0, month = 0, dayOfMonth = 0;
  DecodeDate(std::floor(day), year, month, dayOfMonth);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %s", year, month, dayOfMonth, timeOfDay);
  return UnicodeString::fromUtf8(text);
}

}  // namespace

UnicodeString RangeStartText(TDateTime day) { return DayText(day, "00:00:00.000"); }

UnicodeString RangeEndText(TDateTime day) { return DayText(day, "23:59:59.999"); }

FormStatement BuildReportStatement(const UnicodeString& base, const UnicodeString& keyField,
                                   const UnicodeString& dateField, int32_t company,
                                   const ReportRange& range, const UnicodeString* andItem,
                                   const TStringList* items, const TDataSet& dataSet) {
  FormStatement statement = BuildFormStatement(base, keyField, company, andItem, items, dataSet);
  // The builder confines to the company right after the original text, before anything
  // the load's parameters add.
  const UnicodeString condition = keyField + u" = " + IntToStr(company);
  // Searching from the end of the trimmed base skips an identical condition inside the original
  // text. For company 3 the match is the key field followed by " = 3".
  const int at = statement.text.indexOf(condition.view(), Trim(base).length());
  statement.text = statement.text.substr(0, at) + keyField + u" = :P_COD_EMPR AND " + dateField +
                   u" BETWEEN :P_FEC_INIC AND :P_FEC_FINA" +
                   statement.text.substr(at + condition.length());
  // These names must match the placeholders written above; parameters the builder already added
  // stay in front.
  statement.params.emplace_back(u"P_COD_EMPR", Variant(company));
  statement.params.emplace_back(u"P_FEC_INIC", Variant(RangeStartText(range.start)));
  statement.params.emplace_back(u"P_FEC_FINA", Variant(RangeEndText(range.end)));
  return statement;
}
