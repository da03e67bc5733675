#pragma once
// TField: one field of a dataset: a stored column (data), a value the calculated-fields
// handler fills per record (calculated), or a value taken from another dataset by key
// (look-up). A field reads and writes the dataset's active record: the current record,
// the record being inserted or edited, or the row being calculated or displayed.
//
// Types (TFieldType): text of at most Size characters and fixed-width text of Size
// characters, both 8-bit in code page 1252 (a character outside it becomes "?", and a
// longer value is cut to Size characters; fixed-width text is stored as given, not
// padded); 16- and 32-bit integers; 64-bit float; date-time; boolean; binary large
// object (raw bytes).
//
// Assignment (setValue and every setAs...), in this order:
//   1. the dataset must be open (else "No se puede realizar esta operación en un conjunto
//      de datos cerrado"), the field writable (else "El campo '<DisplayLabel>' no se puede
//      modificar"; look-up fields are never writable), and the dataset inserting or editing
//      (calculated fields also while calculating; else "El conjunto de datos no está en
//      modo de edición o inserción");
//   2. conversion to the field's type; a conversion error (the runtime's EConvertError or
//      EVariantTypeCastError) leaves the field unchanged;
//   3. OnValidate, with the new value already visible through the field; an error raised
//      there abandons the assignment: the field gets its previous value back and the error
//      reaches the caller;
//   4. the value is kept; 5. OnChange;
//   6. for a data field while inserting or editing with AutoCalcFields on: the dataset's
//      calculated-fields handler for this record, then data sources are told.
// Reading: a null field reads as "" (AsString, Text, DisplayText), 0 (AsInteger, AsFloat,
// AsDateTime) and false (AsBoolean). Text read as a number converts with the runtime's
// rules (StrToInt, StrToFloat, StrToDateTime errors). Reading a field of a closed
// dataset raises the closed-dataset error.
// DisplayText: numbers through DisplayFormat (see FormatFloat.h), date-times through
// DisplayFormat as FormatDateTime or, without one, the short date (and the long time
// when there is a time part); otherwise Text.
//
// Ownership: a field is a component owned by its Owner (persistent fields: the data
// module), or by its dataset (default fields, which live until the dataset closes).
// DataSet is borrowed; a dataset going away detaches its fields.
// Thread rule: user-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/db/DbExport.h"
#include "platform/db/FieldType.h"
#include "platform/db/ValueView.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"

class DateTimePattern;
class FloatFormat;
class TDataSet;

enum class TFieldKind : uint8_t { fkData, fkCalculated, fkLookup };

class YDB_EXPORT TField : public TComponent {
 public:
  explicit TField(TComponent* owner, TFieldType type = TFieldType::ftString, int size = 0);
  ~TField() override;

  // Requires: the dataset (old and new) is closed; raises the open-dataset error otherwise.
  TDataSet* DataSet() const noexcept { return dataSet_; }
  void setDataSet(TDataSet* dataSet);

  const UnicodeString& FieldName() const noexcept { return fieldName_; }
  void setFieldName(const UnicodeString& name);
  TFieldKind FieldKind() const noexcept { return kind_; }
  void setFieldKind(TFieldKind kind);
  TFieldType DataType() const noexcept { return type_; }
  int Size() const noexcept { return size_; }
  void setSize(int size) noexcept { size_ = size; }
  // Position among the dataset's fields; -1 without a dataset.
  int Index() const noexcept;

  // The field name when no label was given.
  const UnicodeString& DisplayLabel() const noexcept {
    return displayLabel_.isEmpty() ? fieldName_ : displayLabel_;
  }
  void setDisplayLabel(const UnicodeString& label) { displayLabel_ = label; }
  const UnicodeString& DisplayFormat() const noexcept { return displayFormat_; }
  void setDisplayFormat(const UnicodeString& format) { displayFormat_ = format; }
  // How many characters wide the field shows (a grid's column takes it by default): the
  // width given, or else Size for texts, 6 for 16-bit integers, 11 for 32-bit integers,
  // 5 for booleans and 10 for the other types. 0 or less drops a width given.
  int DisplayWidth() const noexcept;
  void setDisplayWidth(int width) noexcept { displayWidth_ = width; }
  bool Required() const noexcept { return required_; }
  void setRequired(bool required) noexcept { required_ = required; }
  bool ReadOnly() const noexcept { return readOnly_; }
  void setReadOnly(bool readOnly) noexcept { readOnly_ = readOnly; }
  bool Visible() const noexcept { return visible_; }
  void setVisible(bool visible) noexcept { visible_ = visible; }

  // Null when the field holds nothing; texts as AnsiText, dates as Date variants.
  Variant Value() const;
  // The value without a variant, for callers that only read (see ValueView.h). The view
  // holds until the dataset moves or changes, or this field is viewed again. Inline, in
  // TDataSet.h (which this header includes at its end): a walk calls it once per field.
  inline ValueView valueView() const;
  void setValue(const Variant& value);
  bool IsNull() const;
  void Clear() { setValue(Variant::Null()); }

  UnicodeString AsString() const;
  // For number and date fields the empty text stores null.
  void setAsString(const UnicodeString& text);
  void setAsString(std::string_view utf8) { setAsString(UnicodeString::fromUtf8(utf8)); }
  int32_t AsInteger() const;
  void setAsInteger(int32_t value) { setValue(Variant(value)); }
  double AsFloat() const;
  void setAsFloat(double value) { setValue(Variant(value)); }
  TDateTime AsDateTime() const;
  void setAsDateTime(TDateTime value) { setValue(Variant::fromDateTime(value)); }
  bool AsBoolean() const;
  void setAsBoolean(bool value) { setValue(Variant(value)); }
  // The text an edit box shows and takes; writing it is setAsString.
  UnicodeString Text() const;
  void setText(const UnicodeString& text) { setAsString(text); }
  UnicodeString DisplayText() const;
  // The same text written into `text` through UnicodeString::assign, which keeps the block
  // of a string that is its sole owner: a walk showing many values reuses one string.
  void DisplayText(UnicodeString& text) const;
  // The text DisplayText would show were the field holding `value` (converted to the
  // field's type first, raising the conversion's errors); the record is not touched.
  UnicodeString DisplayTextOf(const Variant& value) const;

  // Look-up fields: ';'-separated key fields of this dataset matched against the look-up
  // dataset's key fields; the value is the result field of the first matching row of the
  // look-up dataset as it stands when read (null when none matches or it is closed).
  const UnicodeString& KeyFields() const noexcept { return keyFields_; }
  void setKeyFields(const UnicodeString& fields) { keyFields_ = fields; }
  TDataSet* LookupDataSet() const noexcept { return lookupDataSet_; }
  void setLookupDataSet(TDataSet* dataSet);  // borrowed; cleared when it goes away
  const UnicodeString& LookupKeyFields() const noexcept { return lookupKeyFields_; }
  void setLookupKeyFields(const UnicodeString& fields) { lookupKeyFields_ = fields; }
  const UnicodeString& LookupResultField() const noexcept { return lookupResultField_; }
  void setLookupResultField(const UnicodeString& field) { lookupResultField_ = field; }

  // `value` converted to this field's type (texts cut to Size); null stays null.
  Variant convert(const Variant& value) const;

  // Gives the focus to the first control that shows this field and can take it (through
  // the data links of the dataset's data sources); nothing when none can, or when the
  // dataset is closed or its controls are disabled.
  void FocusControl();

  std::function<void(TField&)> OnValidate;
  std::function<void(TField&)> OnChange;

 private:
  friend class TDataSet;
  bool fastNumber(double& out, bool& null) const;
  // The text of `value` (a value of this field) as AsString gives it.
  static void textOf(const ValueView& value, UnicodeString& text);
  // DisplayText of a value of this field.
  void displayText(const ValueView& value, UnicodeString& text) const;
  // DisplayFormat read once, kept while DisplayFormat stays the same text.
  const FloatFormat& floatFormat() const;
  const DateTimePattern& datePattern() const;

  UnicodeString fieldName_;
  UnicodeString displayLabel_;
  UnicodeString displayFormat_;
  int displayWidth_ = 0;  // 0: by type
  UnicodeString keyFields_;
  UnicodeString lookupKeyFields_;
  UnicodeString lookupResultField_;
  TDataSet* dataSet_ = nullptr;
  TDataSet* lookupDataSet_ = nullptr;
  TFieldType type_;
  TFieldKind kind_ = TFieldKind::fkData;
  int size_;
  // What the last view of a value kept (see valueView): a copy of a text that had no
  // stored bytes to view, and a value computed when read (a look-up).
  mutable AnsiString viewBytes_;
  mutable Variant viewValue_;
  mutable std::unique_ptr<const FloatFormat> floatFormat_;
  mutable std::unique_ptr<const DateTimePattern> datePattern_;
  int column_ = -1;    // storage column of a data field while the dataset is open
  int calcSlot_ = -1;  // slot of a calculated field while the dataset is open
  bool required_ = false;
  bool readOnly_ = false;
  bool visible_ = true;
};

// The inline readers of a field's value need the dataset they read.
#include "platform/db/TDataSet.h"
