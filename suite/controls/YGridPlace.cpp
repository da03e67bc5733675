#include "suite/controls/YGridPlace.h"

#include <algorithm>
#include <exception>

#include "platform/vcl/Application.h"
#include "suite/controls/CurrentRecord.h"

TYGridPlace::TYGridPlace(TYanuvaDBgrid& grid, const UnicodeString& keyFields) : grid_(grid) {
  TDataSet* data = grid_.DataSet();
  if (!data) return;
  record_.emplace(*data, SplitFieldNames(keyFields));
  const int top = grid_.FirstVisibleRow();
  const int row = record_->recNo() - 1;
  if (record_->holds() && top >= 0 && row >= top && row < top + grid_.VisibleRowCount())
    line_ = row - top;
}

TYGridPlace::~TYGridPlace() {
  try {
    restore();
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

void TYGridPlace::restore() {
  if (!record_ || !record_->restore() || line_ < 0) return;
  grid_.setFirstVisibleRow(std::max(grid_.DataSet()->RecNo() - 1 - line_, 0));
}
