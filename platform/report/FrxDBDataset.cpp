// TfrxDBDataset: a dataset under the name the report's expressions use.

#include "platform/db/TDataSet.h"
#include "platform/report/FrxReport.h"

TfrxDBDataset::TfrxDBDataset(TComponent* owner) : TComponent(owner) {}

// Clearing through setDataSet takes this wrapper off the dataset's notification list, so no notice
// reaches a destroyed object.
TfrxDBDataset::~TfrxDBDataset() { setDataSet(nullptr); }

void TfrxDBDataset::setDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->RemoveFreeNotification(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->FreeNotification(this);
}

void TfrxDBDataset::Notification(TComponent* component, bool removing) {
  TComponent::Notification(component, removing);
  // Only the pointer is cleared here; removal notices about other components pass without effect.
  if (removing && component == dataSet_) dataSet_ = nullptr;
}
