#pragma once
// The named functions and system values of report expressions. Names match in any
// letter case. COUNT is not here: its argument is a band's name, not a value, so the
// parser reads it.
// Thread rule: user-interface thread (system values read the report's context).

#include <optional>
#include <vector>

#include "platform/report/ReportExpression.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/Variant.h"

namespace report_expression {

// The result of the function `name` on `arguments`. Throws Exception for an unknown
// function or a wrong number of arguments.
Variant CallFunction(const UnicodeString& name, const std::vector<Variant>& arguments);

// PAGE#, TOTALPAGES#, DATE or TIME; nullopt when `name` is none of them.
std::optional<Variant> SystemValue(const UnicodeString& name, ReportExpressionContext& context);

}  // namespace report_expression
