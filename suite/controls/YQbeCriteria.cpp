#include "suite/controls/YQbeCriteria.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"
#include "suite/controls/ControlTexts.h"

namespace {

using enum TFieldType;

// Indexed by TQbeOperator's value, Equal (0) to LessOrEqual (5), so the order must match the enum.
// Contains and StartsWith lie past the end and must not reach it.
constexpr std::array<const char16_t*, 6> kComparisons{u" = ",  u" <> ", u" > ",
                                                      u" >= ", u" < ",  u" <= "};
// LIKE's escape character, and the clause that names it.
constexpr char16_t kLikeEscape = u'!';
// Must name the same character as kLikeEscape.
constexpr const char16_t* kEscapeClause = u" ESCAPE '!'";

bool isText(TFieldType type) { return type == ftString || type == ftFixedChar; }

bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A column name that can stand in a statement as it is.
bool plainName(const UnicodeString& name) {
  // Only ASCII letters, digits and '_' pass, with no leading digit: "COD_EMPR" is accepted, "AÑO",
  // "T.COD" and "1A" are not.
  if (name.isEmpty() || !(isLetter(name[0]) || name[0] == u'_')) return false;
  for (char16_t c : name.view())
    if (!isLetter(c) && !isDigit(c) && c != u'_') return false;
  return true;
}

// The value with LIKE's wildcards and the escape character taken literally.
UnicodeString likeLiteral(const UnicodeString& value) {
  UnicodeString out;
  for (char16_t c : value.view()) {
    // "50%_a!" becomes "50!%!_a!!".
    if (c == u'%' || c == u'_' || c == kLikeEscape) out += kLikeEscape;
    out += c;
  }
  return out;
}

// The day `text` names in `format`; false when it names none.
bool readDate(const UnicodeString& format, const UnicodeString& text, TDateTime& date) {
  std::vector<char16_t> order;  // 'd', 'm', 'y' in the format's order
  for (char16_t c : format.view()) {
    const char16_t lower = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if ((lower == u'd' || lower == u'm' || lower == u'y') &&
        std::find(order.begin(), order.end(), lower) == order.end())
      order.push_back(lower);
  }
  if (order.size() != 3) return false;
  std::vector<int> parts;
  std::vector<int> digits;
  int run = -1;
  for (char16_t c : Trim(text).view()) {
    if (isDigit(c)) {
      if (run < 0) {
        parts.push_back(0);
        digits.push_back(0);
        run = static_cast<int>(parts.size()) - 1;
      }
      if (++digits.back() > 4) return false;
      parts.back() = parts.back() * 10 + (c - u'0');
    } else if (c == u'/' || c == u'-' || c == u'.' || c == u' ') {
      run = -1;
    } else {
      return false;
    }
  }
  if (parts.size() != 3) return false;
  int day = 0, month = 0, year = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (order[i] == u'd') day = parts[i];
    if (order[i] == u'm') month = parts[i];
    if (order[i] == u'y') {
      year = parts[i];
      if (digits[i] <= 2) year = ExpandTwoDigitYear(year);
    }
  }
  try {
    date = EncodeDate(year, month, day);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

bool readBoolean(const UnicodeString& text, bool& value) {
  const UnicodeString t = Trim(text);
  auto among = [&t](std::initializer_list<const char16_t*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&t](const char16_t* w) { return SameText(t, w); });
  };
  if (among({u"S", u"Sí", u"SÍ", u"Si", u"1"})) {
    value = true;
    return true;
  }
  if (among({u"N", u"No", u"0"})) {
    value = false;
    return true;
  }
  // Unknown text leaves `value` untouched, and the caller reports it.
  return false;
}

// The parameter value of `criterion`, typed by its field; raises the user-facing error.
Variant typedValue(const TQbeCriterion& criterion, const UnicodeString& dateFormat) {
  const UnicodeString& text = criterion.value;
  // Declared to return a Variant only so that cases can write `return refuse()`; it throws every
  // time.
  auto refuse = [&]() -> Variant {
    throw EConvertError(controltexts::QbeBadValue(text, criterion.label));
  };
  switch (criterion.type) {
    case ftString:
    case ftFixedChar:
      // Not trimmed, unlike the other types: spaces around a text take part in the comparison.
      return Variant(text);
    case ftSmallint:
    case ftInteger: {
      int32_t number = 0;
      if (!TryStrToInt(Trim(text), number)) return refuse();
      if (criterion.type == ftSmallint) {
        // Parsed as 32 bits first, so 40000 is refused here and not wrapped by the cast below.
        if (number < std::numeric_limits<int16_t>::min() ||
            number > std::numeric_limits<int16_t>::max())
          return refuse();
        return Variant(static_cast<int16_t>(number));
      }
      return Variant(number);
    }
    case ftFloat: {
      double number = 0;
      if (!TryTextToFloat(Trim(text), number)) return refuse();
      return Variant(number);
    }
    case ftDateTime: {
      TDateTime date = 0;
      if (!readDate(dateFormat, text, date))
        throw EConvertError(controltexts::QbeBadDate(text, criterion.label, dateFormat));
      return Variant::fromDateTime(date);
    }
    case ftBoolean: {
      bool flag = false;
      if (!readBoolean(text, flag)) return refuse();
      return Variant(flag);
    }
    case ftBlob:
    case ftUnknown:
      break;
  }
  throw EConvertError(controltexts::QbeUnusableField(criterion.fieldName));
}

}  // namespace

TYQbeCriteria TYQbeCriteria::ForDataSet(const TDataSet& dataSet) {
  TYQbeCriteria criteria;
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    const TField* field = dataSet.Fields(i);
    // Fields that are not plain data have no column of their own to compare, and typedValue has no
    // conversion for blobs.
    if (field->FieldKind() != TFieldKind::fkData || field->DataType() == ftBlob) continue;
    criteria.items_.push_back({field->FieldName(), field->DisplayLabel(), field->DataType(),
                               TQbeOperator::Equal, UnicodeString()});
  }
  return criteria;
}

// Points into items_, so adding or removing items can invalidate it.
TQbeCriterion* TYQbeCriteria::Find(const UnicodeString& fieldName) noexcept {
  for (TQbeCriterion& c : items_)
    if (SameText(c.fieldName, fieldName)) return &c;
  return nullptr;
}

bool TYQbeCriteria::Applies(TQbeOperator op, TFieldType type) noexcept {
  const bool pattern = op == TQbeOperator::Contains || op == TQbeOperator::StartsWith;
  return !pattern || isText(type);
}

TQbeCondition TYQbeCriteria::buildCondition() const {
  TQbeCondition condition;
  for (const TQbeCriterion& c : items_) {
    // Skipped before the checks, so an unusable field raises nothing while its value is blank.
    if (Trim(c.value).isEmpty()) continue;
    if (!plainName(c.fieldName)) throw EConvertError(controltexts::QbeUnusableField(c.fieldName));
    if (!Applies(c.op, c.type))
      throw EConvertError(controltexts::QbeTextOperatorOnly(
          controltexts::QbeOperatorCaption(static_cast<int>(c.op)), c.label));
    Variant value = typedValue(c, dateFormat_);
    // Numbered by the parameters made so far, not by item position, so skipped criteria leave no
    // gaps.
    const UnicodeString name = u"QBE" + IntToStr(static_cast<int64_t>(condition.params.size()) + 1);
    // UPPER goes on both sides or on neither. It does not alter the %, _ and ! of a pattern.
    const bool folded = upperCase_ && isText(c.type);
    const UnicodeString column = folded ? u"UPPER(" + c.fieldName + u")" : c.fieldName;
    const UnicodeString param = folded ? u"UPPER(:" + name + u")" : u":" + name;
    UnicodeString term;
    switch (c.op) {
      case TQbeOperator::Contains:
      case TQbeOperator::StartsWith: {
        // With UpperCase on, Contains "50%" on NOMBRE gives UPPER(NOMBRE) LIKE UPPER(:QBE1) ESCAPE
        // '!' with the value "%50!%%": the outer % are wildcards, the escaped one is literal.
        // StartsWith drops the leading %.
        const UnicodeString start = likeLiteral(c.value) + u"%";
        value = Variant(c.op == TQbeOperator::Contains ? u"%" + start : start);
        term = column + u" LIKE " + param + kEscapeClause;
        break;
      }
      default:
        term = column + kComparisons[static_cast<size_t>(c.op)] + param;
        break;
    }
    if (!condition.text.isEmpty()) condition.text += u" AND ";
    condition.text += term;
    condition.params.push_back({name, c.type, std::move(value)});
  }
  return condition;
}
