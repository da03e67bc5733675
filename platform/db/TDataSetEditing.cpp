#include "platform/db/TDataSet.h"

#include <algorithm>

#include "platform/db/DbErrors.h"
#include "platform/db/TDataSetHelpers.h"

using dataset_helpers::editing;
using dataset_helpers::fire;

void TDataSet::CheckBrowseMode() {
  checkActive();
  if (!editing(state_)) return;
  // Must precede the test of modified_: a control's pending entry written back now can decide
  // between Post and Cancel.
  DataEvent(TDataEvent::deUpdateRecord);
  if (modified_)
    Post();
  else
    Cancel();
}

void TDataSet::Insert() { beginInsert(false); }

void TDataSet::Append() { beginInsert(true); }

void TDataSet::beginInsert(bool append) {
  checkActive();
  CheckBrowseMode();
  fire(BeforeInsert, *this);
  fire(BeforeScroll, *this);
  int rows = InternalRecordCount();
  insertPos_ = append || cur_ < 0 ? rows : cur_;
  std::vector<Variant> savedCalc = curCalc_;
  editBuf_.assign(static_cast<size_t>(columnCount_), Variant::Null());
  std::fill(curCalc_.begin(), curCalc_.end(), Variant::Null());
  state_ = TDataSetState::dsInsert;
  modified_ = false;
  try {
    InternalChangeBegun();
    fire(OnNewRecord, *this);
  } catch (...) {
    leaveEdit();
    curCalc_ = std::move(savedCalc);
    throw;
  }
  modified_ = false;
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterInsert, *this);
  fire(AfterScroll, *this);
}

void TDataSet::Edit() {
  checkActive();
  if (editing(state_)) return;
  if (InternalRecordCount() == 0) {
    Append();
    return;
  }
  fire(BeforeEdit, *this);
  std::vector<Variant> values;
  values.reserve(static_cast<size_t>(columnCount_));
  for (int c = 0; c < columnCount_; ++c) values.push_back(InternalGetValue(cur_, c));
  editBuf_ = std::move(values);
  InternalChangeBegun();
  state_ = TDataSetState::dsEdit;
  modified_ = false;
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterEdit, *this);
}

void TDataSet::checkRequired() const {
  for (const TField* f : fields_)
    if (f->kind_ == TFieldKind::fkData && f->Required() &&
        editBuf_[static_cast<size_t>(f->column_)].isEmptyOrNull())
      dberrors::required(f->DisplayLabel());
}

void TDataSet::Post() {
  checkActive();
  if (!editing(state_)) dberrors::notEditing();
  DataEvent(TDataEvent::deUpdateRecord);
  // Outside the try block: an error from BeforePost goes straight to the caller, not to
  // OnPostError.
  fire(BeforePost, *this);
  bool inserting = state_ == TDataSetState::dsInsert;
  for (;;) {
    try {
      // A retry repeats this check as well, on the current contents of editBuf_, so the handler
      // may fill in a missing value first.
      checkRequired();
      InternalPost(inserting ? insertPos_ : cur_, inserting, editBuf_);
      break;
    } catch (Exception& error) {
      TDataAction action = TDataAction::daFail;
      if (OnPostError) OnPostError(*this, error, action);
      if (action != TDataAction::daRetry) throw;
    }
  }
  if (inserting) cur_ = insertPos_;
  leaveEdit();
  bof_ = eof_ = false;
  // An inserted record shifts the row numbers after it, and changed values make calculated results
  // stale.
  window_.clear();
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterPost, *this);
}

void TDataSet::Cancel() {
  checkActive();
  if (!editing(state_)) return;
  fire(BeforeCancel, *this);
  leaveEdit();
  InternalChangeBegun();
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterCancel, *this);
}

void TDataSet::Delete() {
  checkActive();
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (InternalRecordCount() == 0) dberrors::empty();
  fire(BeforeDelete, *this);
  fire(BeforeScroll, *this);
  InternalDelete(cur_);
  leaveEdit();
  window_.clear();
  int rows = InternalRecordCount();
  // Deleting row 4 of 5 leaves 4 rows and moves cur_ to 3; deleting the sole row gives -1.
  cur_ = std::min(cur_, rows - 1);
  bof_ = eof_ = rows == 0;
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterDelete, *this);
  fire(AfterScroll, *this);
}

void TDataSet::Refresh() {
  checkActive();
  CheckBrowseMode();
  InternalRefresh();
  window_.clear();
  int rows = InternalRecordCount();
  // The empty case is split off because std::clamp needs its lower bound not above the upper. With
  // cur_ 7 and 5 rows left the result is 4.
  cur_ = rows == 0 ? -1 : std::clamp(cur_, 0, rows - 1);
  if (rows == 0) bof_ = eof_ = true;
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
}
