/*
 * Turns the data source's state into cached active and editing flags, calling the control's
 * notifications when one flips.
 */
#include "platform/db/TDataLink.h"

#include "platform/db/TDataSource.h"

TDataLink::~TDataLink() {
  if (source_) source_->removeLink(this);
}

void TDataLink::setDataSource(TDataSource* source) {
  if (source == source_) return;
  if (source_) source_->removeLink(this);
  source_ = source;
  if (source_) source_->addLink(this);
  refreshState();
  // Between two open sources active_ stays true and refreshState reports no change, so this call
  // tells the control that its records differ.
  if (active_) DataSetChanged();
}

TDataSet* TDataLink::DataSet() const noexcept { return source_ ? source_->DataSet() : nullptr; }

bool TDataLink::Edit() {
  if (!readOnly_ && source_) source_->Edit();
  return editing_;
}

void TDataLink::refreshState() {
  TDataSetState state = source_ ? source_->State() : TDataSetState::dsInactive;
  bool active = state != TDataSetState::dsInactive;
  bool editing = state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
  if (active != active_) {
    // Stored before the call, so that an override reading Active() sees the new value.
    active_ = active;
    ActiveChanged();
  }
  if (editing != editing_) {
    editing_ = editing;
    EditingChanged();
  }
}

void TDataLink::sourceGone() noexcept {
  source_ = nullptr;
  active_ = editing_ = false;
}
