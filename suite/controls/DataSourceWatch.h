#pragma once
// DataSourceWatch: a data control's borrowed data source, which is asked to tell the
// control (through TComponent::Notification) when it goes away, so the control can lay
// itself out for no source. The data link itself only forgets the source.
// Ownership: the source is borrowed; the holder is the control that owns the watch.
// Thread rule: user-interface thread only.

#include "platform/db/TDataSource.h"

class DataSourceWatch {
 public:
  explicit DataSourceWatch(TComponent& holder) : holder_(holder) {}
  DataSourceWatch(const DataSourceWatch&) = delete;
  DataSourceWatch& operator=(const DataSourceWatch&) = delete;

  // Watches `source` (null for none) instead of the source watched before.
  void watch(TDataSource* source);
  // For the holder's Notification: true when `component` is the watched source going
  // away, which is then forgotten.
  bool gone(const TComponent* component, bool removing) noexcept;

 private:
  TComponent& holder_;
  TDataSource* source_ = nullptr;
};
