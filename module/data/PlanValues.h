#pragma once
// How plan fields travel as look-up parameters and how look-up columns become names:
// shared by the field rules, the derived names and the numbering.
// Thread rule: user-interface thread only.

#include "platform/db/TField.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

namespace plan_values {

// A floating-point code as a floating-point variant; a null field gives 0.
inline Variant FloatCode(const TField& field) { return Variant(field.AsFloat()); }
// A small-integer code as an integer variant; a null field gives 0.
inline Variant IntegerCode(const TField& field) { return Variant(field.AsInteger()); }
// A text code as an 8-bit text variant.
inline Variant AnsiCode(const TField& field) {
  return Variant(AnsiString::fromUnicode(field.AsString()));
}

// `target` takes `column` as read.
inline void CopyName(TField& target, const TField& column) { target.setValue(column.Value()); }
// `target` takes `column`, or a single blank when the column is null.
inline void CopyNameOrBlank(TField& target, const TField& column) {
  if (column.IsNull())
    target.setAsString(u" ");
  else
    target.setValue(column.Value());
}

}  // namespace plan_values
