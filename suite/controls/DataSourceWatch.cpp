/*
 * Moves the holder's free notification along with the source pointer, and clears the pointer when
 * the holder reports the source's removal.
 */
#include "suite/controls/DataSourceWatch.h"

void DataSourceWatch::watch(TDataSource* source) {
  if (source == source_) return;
  if (source_) source_->RemoveFreeNotification(&holder_);
  source_ = source;
  if (source_) source_->FreeNotification(&holder_);
}

bool DataSourceWatch::gone(const TComponent* component, bool removing) noexcept {
  if (!removing || !source_ || component != source_) return false;
  source_ = nullptr;
  return true;
}
