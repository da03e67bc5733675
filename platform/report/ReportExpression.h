#pragma once
// The expressions inside a report's texts. In a text, a bracketed part "[...]" is an
// expression replaced by its value when the text prints; everything else prints unchanged.
// A bracket inside a quoted string ('...') or inside a dataset-field reference
// (<DataSet."Field"> or DataSet."Field") does not open or close an expression.
//
// What an expression may hold: numbers, quoted strings ('it''s'), dataset fields written
// DataSet."FIELD" or <DataSet."FIELD">, report variables by bare name, the operators
// + - * / (string + concatenates), comparison = <> < > <= >=, parentheses, the functions
// Trim, FloatToStr, UpperCase, LowerCase, IntToStr, FormatFloat, COUNT(<band name>), and the
// system values PAGE#, DATE, TIME.
// Thread rule: user-interface thread (the context reads datasets).

#include <optional>

#include "platform/report/ReportExport.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/Variant.h"

// What an expression reads while its text prints. Implemented by the report builder.
class YREPORT_EXPORT ReportExpressionContext {
 public:
  virtual ~ReportExpressionContext() = default;
  // The value of `field` of the named dataset's current record. Throws Exception with a
  // clear message for an unknown dataset or field.
  virtual Variant fieldValue(const UnicodeString& dataSet, const UnicodeString& field) = 0;
  // The value of a report variable; nullopt when the report knows no such variable.
  virtual std::optional<Variant> variableValue(const UnicodeString& name) = 0;
  // How many times the named band has printed so far.
  virtual int bandCount(const UnicodeString& band) = 0;
  virtual int pageNumber() = 0;
  virtual int totalPages() = 0;      // 0 while unknown
  virtual double runDateTime() = 0;  // TDateTime of the run: DATE and TIME
};

// The value of one expression (the text between the brackets). Throws Exception with a
// message naming the expression when it cannot be parsed or evaluated.
YREPORT_EXPORT Variant EvaluateReportExpression(const UnicodeString& expression,
                                                ReportExpressionContext& context);

// `text` with every bracketed expression replaced by its value as text, formatted by
// `displayFormat` when it is not empty (see FormatReportValue).
YREPORT_EXPORT UnicodeString ExpandReportText(const UnicodeString& text,
                                              ReportExpressionContext& context,
                                              const UnicodeString& displayFormat = {});

// A value as the report prints it: dates in the process's short date format (times with
// the long time format), numbers as their shortest decimal text with the process's decimal
// separator, texts as they are, Null and Empty as nothing. With a display format:
// "%<w>.<d>m" the currency form of the process's settings with d decimals, "%<w>.<d>n" a
// number with thousands separators, "%<w>.<d>f" fixed decimals, "%d" an integer; other
// formats go to FormatFloat (numbers) or FormatDateTime (dates).
YREPORT_EXPORT UnicodeString FormatReportValue(const Variant& value,
                                               const UnicodeString& displayFormat = {});
