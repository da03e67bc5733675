/*
 * Stores the grid's columns in order and tells the grid after each change to them. Single columns
 * report their own changes through the same changed() method, so the grid has one entry point for
 * both.
 */
#include "suite/controls/YGridColumns.h"

#include "suite/controls/ControlTexts.h"
#include "suite/controls/YanuvaDBgrid.h"

namespace {

[[noreturn]] void indexError(int index) {
  throw EListError(controltexts::ListIndexOutOfBounds(index));
}

}  // namespace

TYGridColumns::TYGridColumns(TYanuvaDBgrid& grid) : grid_(grid) {}

TYGridColumns::~TYGridColumns() = default;

TYGridColumn* TYGridColumns::Items(int index) const {
  if (index < 0 || index >= Count()) indexError(index);
  return items_[static_cast<size_t>(index)].get();
}

// Compares addresses only, so a pointer to a deleted column or null is never followed.
int TYGridColumns::IndexOf(const TYGridColumn* column) const noexcept {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == column) return static_cast<int>(i);
  return -1;
}

TYGridColumn* TYGridColumns::Add(const UnicodeString& fieldName) {
  items_.push_back(std::make_unique<TYGridColumn>(*this));
  TYGridColumn* column = items_.back().get();
  // Written directly, because setFieldName would notify the grid once more before the call below.
  column->fieldName_ = fieldName;
  changed();
  return column;
}

void TYGridColumns::Delete(int index) {
  // Checked first because erasing outside the vector is undefined behaviour.
  if (index < 0 || index >= Count()) indexError(index);
  items_.erase(items_.begin() + index);
  changed();
}

void TYGridColumns::Clear() {
  if (items_.empty()) return;
  items_.clear();
  changed();
}

void TYGridColumns::changed() { grid_.columnsChanged(*this); }
