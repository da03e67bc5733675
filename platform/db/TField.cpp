#include "platform/db/TField.h"

#include <algorithm>

#include "platform/db/DbErrors.h"
#include "platform/db/FormatFloat.h"
#include "platform/db/TDataSet.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/DateTimePattern.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StringUtils.h"

namespace {

bool isText(TFieldType t) {
  return t == TFieldType::ftString || t == TFieldType::ftFixedChar || t == TFieldType::ftBlob;
}

bool isTextVariant(const Variant& v) {
  return v.type() == VarType::String || v.type() == VarType::AnsiText;
}

// A size of 0 or less means no limit. One byte is one character in code page 1252, so cutting
// bytes cannot split a character: "Madrid" with size 3 becomes "Mad".
AnsiString cut(AnsiString text, int size) {
  if (size > 0 && text.length() > size) return AnsiString(text.bytes().substr(0, size_t(size)));
  return text;
}

}  // namespace

TField::TField(TComponent* owner, TFieldType type, int size)
    : TComponent(owner), type_(type), size_(size) {}

// Leaves both datasets' lists, so neither keeps a pointer to the destroyed field.
TField::~TField() {
  setLookupDataSet(nullptr);
  if (dataSet_) dataSet_->detach(this);
}

void TField::setDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  // Both datasets are checked before anything changes, so an error leaves the field attached where
  // it was.
  if ((dataSet_ && dataSet_->Active()) || (dataSet && dataSet->Active())) dberrors::open();
  if (dataSet_) dataSet_->detach(this);
  dataSet_ = nullptr;
  if (dataSet) dataSet->attach(this);
}

void TField::setFieldName(const UnicodeString& name) {
  fieldName_ = name;
  // The name takes part in finding the field and in binding it, so both are marked for renewal.
  if (dataSet_) dataSet_->indexDirty_ = dataSet_->bindingStale_ = true;
}

void TField::setFieldKind(TFieldKind kind) {
  if (dataSet_ && dataSet_->Active()) dberrors::open();
  kind_ = kind;
  if (dataSet_) dataSet_->bindingStale_ = true;
}

void TField::setLookupDataSet(TDataSet* dataSet) {
  // Removing first keeps a single entry when the same dataset is set again. The dataset uses this
  // list of clients to reach the fields that borrow it.
  if (lookupDataSet_) std::erase(lookupDataSet_->lookupClients_, this);
  lookupDataSet_ = dataSet;
  if (dataSet) dataSet->lookupClients_.push_back(this);
}

int TField::Index() const noexcept {
  if (!dataSet_) return -1;
  const auto& list = dataSet_->fields_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TField::FocusControl() {
  if (dataSet_) dataSet_->focusControl(*this);
}

int TField::DisplayWidth() const noexcept {
  if (displayWidth_ > 0) return displayWidth_;
  switch (type_) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
      return size_;
    case TFieldType::ftSmallint:
      return 6;
    case TFieldType::ftInteger:
      return 11;
    case TFieldType::ftBoolean:
      return 5;
    default:
      return 10;
  }
}

// A value already of the target type is returned as it is, apart from text, which may still be
// cut. Errors from parsing or range checks reach the caller before anything is stored.
Variant TField::convert(const Variant& value) const {
  if (value.isEmptyOrNull()) return Variant::Null();
  switch (type_) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftBlob: {
      if (value.type() == VarType::AnsiText) return Variant(cut(value.toAnsi(), size_));
      // Dates take the runtime's date format here, not the field's DisplayFormat.
      UnicodeString text =
          value.type() == VarType::Date ? DateTimeToStr(value.toDateTime()) : value.toString();
      return Variant(cut(AnsiString::fromUnicode(text), type_ == TFieldType::ftBlob ? 0 : size_));
    }
    case TFieldType::ftSmallint: {
      if (value.type() == VarType::SmallInt) return value;
      int32_t v = value.toInt();
      // Checked before the cast, which would otherwise wrap: 40000 would become -25536.
      if (v < -32768 || v > 32767) dberrors::smallintRange(IntToStr(v), DisplayLabel());
      return Variant(static_cast<int16_t>(v));
    }
    case TFieldType::ftInteger:
      return value.type() == VarType::Integer ? value : Variant(value.toInt());
    case TFieldType::ftFloat:
      return value.type() == VarType::Double ? value : Variant(value.toDouble());
    case TFieldType::ftDateTime:
      if (value.type() == VarType::Date) return value;
      // Text is parsed as a date; numbers go through the Variant's own date conversion.
      if (isTextVariant(value)) return Variant::fromDateTime(StrToDateTime(value.toString()));
      return Variant::fromDateTime(value.toDateTime());
    case TFieldType::ftBoolean:
      return value.type() == VarType::Boolean ? value : Variant(value.toBool());
    case TFieldType::ftUnknown:
      break;
  }
  return value;
}

Variant TField::Value() const {
  // A field without a dataset raises the same error as one whose dataset is closed.
  if (!dataSet_) dberrors::closed();
  return dataSet_->fieldValue(*this);
}

void TField::setValue(const Variant& value) {
  if (!dataSet_) dberrors::closed();
  dataSet_->assign(*this, value);
}

bool TField::IsNull() const { return valueView().isNull(); }

// A direct read of a browsed stored row; false when the slow path must answer.
bool TField::fastNumber(double& out, bool& null) const {
  // Text has no numeric storage to read and an unknown type has no set form, so both take the slow
  // path. A negative row from browsedRow does the same. When null comes back true, callers ignore
  // out.
  if (!dataSet_ || type_ == TFieldType::ftUnknown || isText(type_)) return false;
  int row = dataSet_->browsedRow(*this);
  if (row < 0) return false;
  null = !dataSet_->InternalGetNumber(row, column_, out);
  return true;
}

// Writes into the caller's string so that a loop over many values can reuse it. Types without a
// case of their own, such as booleans, are formatted through a Variant.
void TField::textOf(const ValueView& value, UnicodeString& text) {
  switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
      text.assign({});
      return;
    case VarType::SmallInt:
      IntToStr(value.asSmallInt(), text);
      return;
    case VarType::Integer:
      IntToStr(value.asInteger(), text);
      return;
    case VarType::Double:
      FloatToStr(value.asDouble(), text);
      return;
    case VarType::Date:
      DateTimeToStr(value.asDouble(), text);
      return;
    case VarType::AnsiText:
      fromCp1252(value.bytes(), text);
      return;
    default:
      text = value.toVariant().toString();
  }
}

UnicodeString TField::AsString() const {
  UnicodeString text;
  textOf(valueView(), text);
  return text;
}

void TField::setAsString(const UnicodeString& text) {
  switch (type_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
      // For a 16-bit field only the number is parsed here; the range is checked in convert, so
      // "40000" parses and is then refused.
      setValue(text.isEmpty() ? Variant::Null() : Variant(StrToInt(text)));
      return;
    case TFieldType::ftFloat:
      setValue(text.isEmpty() ? Variant::Null() : Variant(StrToFloat(text)));
      return;
    case TFieldType::ftDateTime:
      setValue(text.isEmpty() ? Variant::Null() : Variant::fromDateTime(StrToDateTime(text)));
      return;
    default:
      // Text, boolean and other types are left to convert.
      setValue(Variant(text));
  }
}

int32_t TField::AsInteger() const {
  double n;
  bool null;
  // Float and date-time fields skip the fast read because the cast truncates, 2.7 giving 2;
  // Variant::toInt decides their result instead. For the integer types the double holds any 32-bit
  // value exactly.
  if (type_ != TFieldType::ftFloat && type_ != TFieldType::ftDateTime && fastNumber(n, null))
    return null ? 0 : static_cast<int32_t>(n);
  Variant v = Value();
  if (v.isEmptyOrNull()) return 0;
  if (isTextVariant(v)) return StrToInt(v.toString());
  return v.toInt();
}

double TField::AsFloat() const {
  double n;
  bool null;
  if (fastNumber(n, null)) return null ? 0.0 : n;
  Variant v = Value();
  if (v.isEmptyOrNull()) return 0.0;
  if (isTextVariant(v)) return StrToFloat(v.toString());
  return v.toDouble();
}

TDateTime TField::AsDateTime() const {
  double n;
  bool null;
  // A date-time is held as a double, so the number read is already the result.
  if (fastNumber(n, null)) return null ? 0.0 : n;
  Variant v = Value();
  if (v.isEmptyOrNull()) return 0.0;
  if (isTextVariant(v)) return StrToDateTime(v.toString());
  return v.toDateTime();
}

bool TField::AsBoolean() const {
  Variant v = Value();
  return v.isEmptyOrNull() ? false : v.toBool();
}

UnicodeString TField::Text() const { return AsString(); }

UnicodeString TField::DisplayText() const {
  UnicodeString text;
  DisplayText(text);
  return text;
}

void TField::DisplayText(UnicodeString& text) const { displayText(valueView(), text); }

UnicodeString TField::DisplayTextOf(const Variant& value) const {
  const Variant converted = convert(value);
  AnsiString bytes;
  UnicodeString text;
  displayText(ValueView::of(converted, bytes), text);
  return text;
}

void TField::displayText(const ValueView& v, UnicodeString& text) const {
  if (isText(type_) || type_ == TFieldType::ftBoolean || displayFormat_.isEmpty() || v.isNull()) {
    textOf(v, text);
    return;
  }
  double number;
  switch (v.type()) {
    case VarType::SmallInt:
      number = v.asSmallInt();
      break;
    case VarType::Integer:
      number = v.asInteger();
      break;
    case VarType::Double:
    case VarType::Date:
      number = v.asDouble();
      break;
    default:
      number =
          type_ == TFieldType::ftDateTime ? v.toVariant().toDateTime() : v.toVariant().toDouble();
  }
  if (type_ == TFieldType::ftDateTime)
    FormatDateTime(datePattern(), number, text);
  else
    floatFormat().write(number, text);
}

const FloatFormat& TField::floatFormat() const {
  // A kept format holds a reference to its text's block, so that block cannot be reused
  // for another text while it is kept: the same block means the same text.
  if (!floatFormat_ || floatFormat_->format().counted() != displayFormat_.counted())
    floatFormat_ = std::make_unique<const FloatFormat>(displayFormat_);
  return *floatFormat_;
}

const DateTimePattern& TField::datePattern() const {
  // Compares blocks as floatFormat does, so setDisplayFormat needs no reset here. An equal text in
  // a different block only costs a rebuild.
  if (!datePattern_ || datePattern_->format().counted() != displayFormat_.counted())
    datePattern_ = std::make_unique<const DateTimePattern>(displayFormat_);
  return *datePattern_;
}
