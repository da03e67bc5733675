#include "suite/controls/YGridColumn.h"

#include <algorithm>

#include "platform/db/TDataSet.h"
#include "suite/controls/YGridColumns.h"
#include "suite/controls/YanuvaDBgrid.h"

TYGridColumn::TYGridColumn(TYGridColumns& collection) : collection_(collection) {}

int TYGridColumn::Index() const noexcept { return collection_.IndexOf(this); }

void TYGridColumn::setFieldName(const UnicodeString& name) {
  if (name == fieldName_) return;
  fieldName_ = name;
  changed();
}

// Looked up on each call and not stored, so no field pointer outlives a closed or replaced
// dataset.
TField* TYGridColumn::Field() const noexcept {
  TDataSet* dataSet = collection_.Grid().DataSet();
  return dataSet && dataSet->Active() ? dataSet->FindField(fieldName_) : nullptr;
}

UnicodeString TYGridColumn::Title() const {
  if (!title_.isEmpty()) return title_;
  if (TField* field = Field()) return field->DisplayLabel();
  return fieldName_;
}

void TYGridColumn::setTitle(const UnicodeString& title) {
  if (title == title_) return;
  title_ = title;
  changed();
}

void TYGridColumn::setWidth(int width) {
  width = std::max(width, 0);
  if (width == width_ && widthAssigned_) return;
  width_ = width;
  widthAssigned_ = true;
  changed();
}

void TYGridColumn::setReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  changed();
}

void TYGridColumn::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  changed();
}

void TYGridColumn::changed() { collection_.changed(); }
