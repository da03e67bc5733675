/*
 * Opens and closes the dataset, keeping state_, the cursor and the edit buffer in step. Events
 * fire around the change: the Before handlers see the old state, the After handlers the new one.
 */
#include "platform/db/TDataSet.h"

#include "platform/db/DbErrors.h"
#include "platform/db/TDataSetHelpers.h"
#include "platform/rtl/StringUtils.h"

using dataset_helpers::editing;
using dataset_helpers::fire;

void TDataSet::closedError() { dberrors::closed(); }

void TDataSet::indexError(int index) {
  throw EListError(u"Índice de lista fuera de límites (" + IntToStr(index) + u")");
}

void TDataSet::Open() {
  if (Active()) return;
  fire(BeforeOpen, *this);
  try {
    InternalOpen();
  } catch (...) {
    // A failed open drops field bindings already made; state_ has not been touched yet.
    unbindFields();
    throw;
  }
  state_ = TDataSetState::dsBrowse;
  window_.clear();
  int rows = InternalRecordCount();
  cur_ = rows > 0 ? 0 : -1;
  bof_ = true;
  eof_ = rows == 0;
  modified_ = false;
  calculateCurrent();
  DataEvent(TDataEvent::deDataSetChange);
  fire(AfterOpen, *this);
  if (rows > 0) fire(AfterScroll, *this);
}

void TDataSet::Close() {
  if (!Active()) return;
  fire(BeforeClose, *this);
  // Unposted edits are discarded, not written.
  leaveEdit();
  state_ = TDataSetState::dsInactive;
  InternalClose();
  unbindFields();
  cur_ = -1;
  bof_ = eof_ = true;
  window_.clear();
  // Data sources find the state inactive and pass on only the state change.
  DataEvent(TDataEvent::deUpdateState);
  fire(AfterClose, *this);
}

// Only an editing state turns into dsBrowse; an inactive dataset stays inactive.
void TDataSet::leaveEdit() noexcept {
  if (editing(state_)) state_ = TDataSetState::dsBrowse;
  editBuf_.clear();
  modified_ = false;
}
