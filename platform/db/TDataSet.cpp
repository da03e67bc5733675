#include "platform/db/TDataSet.h"

#include "platform/db/TDataSource.h"

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
  state_ = TDataSetState::dsInactive;
  // Runs over a copy: a source leaving through removeSource would otherwise change the vector
  // being looped over.
  for (TDataSource* s : std::vector<TDataSource*>(sources_)) s->setDataSet(nullptr);
  for (TField* f : std::vector<TField*>(lookupClients_)) f->setLookupDataSet(nullptr);
  defaultFields_.clear();
  for (TField* f : fields_) f->dataSet_ = nullptr;
}

// --- notifications ---------------------------------------------------------------------

void TDataSet::EnableControls() {
  if (disableCount_ == 0) return;
  // After two DisableControls calls the first call here goes from 2 to 1 silently, the second
  // reaches 0 and sends one event.
  if (--disableCount_ == 0) DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
  if (disableCount_ > 0 || sources_.empty()) return;
  for (TDataSource* s : std::vector<TDataSource*>(sources_)) s->dataEvent(event, field);
}

void TDataSet::focusControl(TField& field) {
  if (disableCount_ > 0 || state_ == TDataSetState::dsInactive) return;
  for (TDataSource* s : std::vector<TDataSource*>(sources_))
    if (s->focusControl(field)) return;
}

void TDataSet::addSource(TDataSource* source) { sources_.push_back(source); }

void TDataSet::removeSource(TDataSource* source) noexcept { std::erase(sources_, source); }
