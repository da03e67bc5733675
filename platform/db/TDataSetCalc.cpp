/*
 * Computes calculated fields by pointing view_ at a row while OnCalcFields runs, so the handler
 * reads and writes that row through the ordinary fields. Results for the active record go to
 * curCalc_, those for other rows to window_, keyed by 0-based row. DisplayRow uses the same view_
 * pointer to show a row to its caller.
 */
#include "platform/db/TDataSet.h"

#include <algorithm>

#include "platform/db/TDataSetHelpers.h"

using dataset_helpers::editing;
using dataset_helpers::fire;

void TDataSet::calculate(int row, std::vector<Variant>* data, std::vector<Variant>& calc) {
  calc.assign(static_cast<size_t>(calcCount_), Variant::Null());
  if (calcCount_ == 0 || !OnCalcFields) return;
  RowView view{row, data, &calc};
  const RowView* savedView = view_;
  TDataSetState savedState = state_;
  view_ = &view;
  state_ = TDataSetState::dsCalcFields;
  try {
    OnCalcFields(*this);
  } catch (...) {
    // view points to a local, so it must be replaced on the error path too.
    view_ = savedView;
    state_ = savedState;
    throw;
  }
  view_ = savedView;
  state_ = savedState;
}

void TDataSet::calculateCurrent() {
  if (calcCount_ == 0) return;
  calculate(cur_, editing(state_) ? &editBuf_ : nullptr, curCalc_);
}

void TDataSet::CalcRowWindow(int firstRecNo, int count) {
  checkActive();
  window_.clear();
  int rows = InternalRecordCount();
  int first = std::max(0, firstRecNo - 1);
  // With 5 rows, firstRecNo 3 and count 4 give first 2 and end 5: rows 2 to 4.
  int end = std::min(rows, firstRecNo - 1 + count);
  bool calculated = false;
  for (int r = first; r < end; ++r)
    if (r != cur_ || state_ == TDataSetState::dsInsert) {
      calculate(r, nullptr, window_[r]);
      calculated = calcCount_ > 0;
    }
  if (calculated) fire(AfterRowsCalculated, *this);
}

TDataSet::DisplayRow::DisplayRow(TDataSet& dataSet, int recNo)
    : dataSet_(dataSet), saved_(dataSet.view_), view_{recNo - 1, nullptr, nullptr} {
  dataSet.checkActive();
  int row = recNo - 1;
  if (row == dataSet.cur_ && dataSet.state_ != TDataSetState::dsInsert) {
    view_ = dataSet.activeView();
  } else {
    auto it = dataSet.window_.find(row);
    if (it == dataSet.window_.end()) {
      std::vector<Variant> calc;
      // Calculated into a local first, so a raising handler leaves no entry in window_.
      dataSet.calculate(row, nullptr, calc);
      it = dataSet.window_.emplace(row, std::move(calc)).first;
      if (dataSet.calcCount_ > 0) fire(dataSet.AfterRowsCalculated, dataSet);
    }
    view_.calc = &it->second;
  }
  // Set last, so AfterRowsCalculated above still reads the active record.
  dataSet.view_ = &view_;
}

TDataSet::DisplayRow::~DisplayRow() { dataSet_.view_ = saved_; }
