#include "platform/db/TDataSource.h"

#include <algorithm>

#include "platform/db/TDataLink.h"

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
  if (dataSet_) dataSet_->removeSource(this);
  for (TDataLink* l : std::vector<TDataLink*>(links_)) l->sourceGone();
}

void TDataSource::setDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->removeSource(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->addSource(this);
  stateChanged();
  // Swapping one browsing dataset for another leaves the state equal, so stateChanged stays silent
  // and this event makes the links reload.
  if (State() != TDataSetState::dsInactive) dataEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSource::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Disabling makes State() inactive, so over an open dataset links see it as closed.
  stateChanged();
}

TDataSetState TDataSource::State() const noexcept {
  return dataSet_ && enabled_ ? dataSet_->State() : TDataSetState::dsInactive;
}

void TDataSource::Edit() {
  if (autoEdit_ && State() == TDataSetState::dsBrowse) dataSet_->Edit();
}

void TDataSource::removeLink(TDataLink* link) noexcept { std::erase(links_, link); }

void TDataSource::stateChanged() {
  TDataSetState state = State();
  if (state == lastState_) return;
  // Stored before the calls, so a nested call with the same state returns at once.
  lastState_ = state;
  for (TDataLink* l : std::vector<TDataLink*>(links_)) l->refreshState();
  if (OnStateChange) OnStateChange(*this);
}

bool TDataSource::focusControl(TField& field) {
  if (!enabled_) return false;
  for (TDataLink* l : std::vector<TDataLink*>(links_))
    if (l->FocusControl(field)) return true;
  return false;
}

void TDataSource::dataEvent(TDataEvent event, TField* field) {
  if (!enabled_) return;
  stateChanged();
  if (State() == TDataSetState::dsInactive) return;
  std::vector<TDataLink*> links(links_);
  switch (event) {
    case TDataEvent::deUpdateState:
      // stateChanged above has already done the work for this event.
      return;
    case TDataEvent::deUpdateRecord:
      for (TDataLink* l : links) l->UpdateData();
      if (OnUpdateData) OnUpdateData(*this);
      return;
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
      for (TDataLink* l : links) l->RecordChanged(field);
      break;
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
      for (TDataLink* l : links) l->DataSetChanged();
      break;
  }
  if (OnDataChange) OnDataChange(*this, field);
}
