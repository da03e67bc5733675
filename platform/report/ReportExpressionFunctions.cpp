/*
 * Looks a function up by name in a fixed table, checks the argument count and runs the matching
 * lambda, which converts the raw Variant arguments itself. System values are a separate lookup
 * that reads the report's context at each call. An unknown function throws, while an unknown
 * system value gives nullopt, so the parser can go on to the report's variables.
 */
#include "platform/report/ReportExpressionFunctions.h"

#include <array>
#include <cmath>

#include "platform/db/FormatFloat.h"
#include "platform/report/ReportExpressionMessages.h"
#include "platform/report/ReportExpressionValues.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"

namespace report_expression {

namespace msg = report_expression_messages;

namespace {

using Arguments = std::vector<Variant>;

struct Function {
  const char16_t* name;
  int arity;
  Variant (*call)(const Arguments&);
};

// The lambdas index their arguments unchecked, so CallFunction must compare the count with `arity`
// before calling one.
const std::array<Function, 6> kFunctions{{
    {u"Trim", 1, [](const Arguments& a) { return Variant(Trim(AsText(a[0]))); }},
    {u"UpperCase", 1, [](const Arguments& a) { return Variant(UpperCase(AsText(a[0]))); }},
    {u"LowerCase", 1, [](const Arguments& a) { return Variant(LowerCase(AsText(a[0]))); }},
    {u"FloatToStr", 1, [](const Arguments& a) { return Variant(FloatToStr(AsNumber(a[0]))); }},
    {u"IntToStr", 1, [](const Arguments& a) { return Variant(IntToStr(AsInteger(a[0]))); }},
    {u"FormatFloat", 2,
     [](const Arguments& a) { return Variant(FormatFloat(AsText(a[0]), AsNumber(a[1]))); }},
}};

}  // namespace

Variant CallFunction(const UnicodeString& name, const std::vector<Variant>& arguments) {
  for (const Function& f : kFunctions) {
    if (!SameText(name, f.name)) continue;
    if (static_cast<int>(arguments.size()) != f.arity) {
      throw Exception(msg::ArgumentCount(f.name, f.arity));
    }
    return f.call(arguments);
  }
  throw Exception(msg::UnknownFunction(name));
}

std::optional<Variant> SystemValue(const UnicodeString& name, ReportExpressionContext& context) {
  if (SameText(name, u"PAGE#")) return Variant(static_cast<int32_t>(context.pageNumber()));
  if (SameText(name, u"TOTALPAGES#")) return Variant(static_cast<int32_t>(context.totalPages()));
  // The whole part of a date-time is the day and the fraction the time: 45000.75 gives DATE 45000
  // and TIME 0.75.
  if (SameText(name, u"DATE")) return Variant::fromDateTime(std::trunc(context.runDateTime()));
  if (SameText(name, u"TIME")) {
    const double now = context.runDateTime();
    // fabs keeps the time positive for a date-time below zero: -1.25 gives 0.25.
    return Variant::fromDateTime(std::fabs(now - std::trunc(now)));
  }
  return std::nullopt;
}

}  // namespace report_expression
