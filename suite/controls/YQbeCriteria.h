#pragma once
// TYQbeCriteria: what the query-by-example dialog edits, without the dialog: one criterion
// per data field (its display label, an operator and a value typed as text), and the
// condition they make.
//
// buildCondition turns the criteria with a value into one condition, the criteria joined
// by AND, each comparing the column named by the field with a bound parameter :QBE1,
// :QBE2, ... whose value is typed by the field's type: texts as given (a quote is just a
// character), small and plain integers, floats ("," or "." as decimal separator), dates
// read in DateFormat (d, m and y give the order of day, month and year; two-digit years
// are 1950 to 2049; the parameter is the day at 00:00) and booleans (S, Sí, Si, 1 or N,
// No, 0). "contiene" and "empieza por" match a text anywhere or at its start (LIKE, with
// % and _ in the value taken literally) and apply to text fields only. With UpperCase on,
// text comparisons ignore letter case (UPPER on both sides); off, texts compare as the
// database compares them. A criterion's value never reaches the statement's text.
// Thread rule: a value type; user-interface thread only when made from a dataset.

#include <cstdint>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/Variant.h"
#include "suite/controls/ControlsExport.h"

enum class TQbeOperator : uint8_t {
  Equal,
  NotEqual,
  Greater,
  GreaterOrEqual,
  Less,
  LessOrEqual,
  Contains,
  StartsWith,
};

struct TQbeCriterion {
  UnicodeString fieldName;
  UnicodeString label;  // the field's display label
  TFieldType type = TFieldType::ftString;
  TQbeOperator op = TQbeOperator::Equal;
  UnicodeString value;  // blank: the field does not narrow the query
};

// A parameter of a built condition, to add to the dataset's parameters.
struct TQbeParameter {
  UnicodeString name;
  TFieldType type;
  Variant value;
};

// The condition text (empty when no criterion has a value) and its parameters.
struct TQbeCondition {
  UnicodeString text;
  std::vector<TQbeParameter> params;
};

class YCONTROLS_EXPORT TYQbeCriteria {
 public:
  TYQbeCriteria() = default;
  // One criterion per data field of `dataSet` that is not a blob, in field order.
  static TYQbeCriteria ForDataSet(const TDataSet& dataSet);

  std::vector<TQbeCriterion>& Items() noexcept { return items_; }
  const std::vector<TQbeCriterion>& Items() const noexcept { return items_; }
  // The criterion of `fieldName` (case ignored), or null.
  TQbeCriterion* Find(const UnicodeString& fieldName) noexcept;

  const UnicodeString& DateFormat() const noexcept { return dateFormat_; }
  void setDateFormat(const UnicodeString& format) { dateFormat_ = format; }
  bool UpperCase() const noexcept { return upperCase_; }
  void setUpperCase(bool on) noexcept { upperCase_ = on; }

  // Whether `op` applies to a field of `type`.
  static bool Applies(TQbeOperator op, TFieldType type) noexcept;

  // Raises EConvertError with the user-facing message for a value that does not convert
  // to its field's type, an operator that does not apply, or a field name that is not a
  // plain column name; nothing is built then.
  TQbeCondition buildCondition() const;

 private:
  std::vector<TQbeCriterion> items_;
  UnicodeString dateFormat_ = u"dd/mm/yyyy";
  bool upperCase_ = false;
};
