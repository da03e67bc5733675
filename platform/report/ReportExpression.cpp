/*
 * Evaluates single expressions through the parser and expands whole texts by joining their literal
 * parts with formatted values.
 */
#include "platform/report/ReportExpression.h"

#include "platform/report/ReportExpressionMessages.h"
#include "platform/report/ReportExpressionParser.h"
#include "platform/report/ReportExpressionScanner.h"
#include "platform/rtl/Exceptions.h"

Variant EvaluateReportExpression(const UnicodeString& expression,
                                 ReportExpressionContext& context) {
  try {
    return report_expression::ExpressionParser(expression.view(), context).evaluate();
  } catch (const Exception& e) {
    // Rethrown with the expression's text added, so the message shows which one failed.
    throw Exception(report_expression_messages::InExpression(expression, e.Message()));
  }
}

UnicodeString ExpandReportText(const UnicodeString& text, ReportExpressionContext& context,
                               const UnicodeString& displayFormat) {
  UnicodeString out;
  // "Total: [2+3]" without a format becomes "Total: 5"; a display format touches only the
  // bracketed values.
  for (const ReportTextPart& part : SplitReportText(text)) {
    if (part.kind == ReportTextPart::Kind::Text) {
      out += part.text;
    } else {
      out += FormatReportValue(EvaluateReportExpression(part.text, context), displayFormat);
    }
  }
  return out;
}
