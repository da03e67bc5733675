#pragma once
// TDataSource: connects data-aware controls (through their TDataLink) to a dataset, and
// tells its own handlers and its links what happened to the dataset: OnStateChange when
// the dataset's state differs from the one last seen (open, close, insert, edit, post,
// cancel), OnDataChange with the changed field (a field of the active record) or null
// (another record, a scroll, several fields after a calculation), OnUpdateData before a
// post. A disabled data source (Enabled false) and a dataset with its controls disabled
// tell nothing.
// Ownership: the dataset is borrowed; either side going away detaches the other. Links
// are borrowed and detach themselves. Thread rule: user-interface thread only.

#include <functional>
#include <vector>

#include "platform/db/DbExport.h"
#include "platform/db/TDataSet.h"
#include "platform/rtl/Component.h"

class TDataLink;

class YDB_EXPORT TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;

  TDataSet* DataSet() const noexcept { return dataSet_; }
  void setDataSet(TDataSet* dataSet);
  bool Enabled() const noexcept { return enabled_; }
  void setEnabled(bool enabled);
  bool AutoEdit() const noexcept { return autoEdit_; }
  void setAutoEdit(bool autoEdit) noexcept { autoEdit_ = autoEdit; }
  // dsInactive without a dataset or while disabled.
  TDataSetState State() const noexcept;
  // Starts editing the browsed record when AutoEdit is on.
  void Edit();

  std::function<void(TDataSource&, TField* field)> OnDataChange;
  std::function<void(TDataSource&)> OnStateChange;
  std::function<void(TDataSource&)> OnUpdateData;

 private:
  friend class TDataSet;
  friend class TDataLink;

  void dataEvent(TDataEvent event, TField* field);
  // Whether a link's control took the focus for `field`.
  bool focusControl(TField& field);
  void stateChanged();
  void addLink(TDataLink* link) { links_.push_back(link); }
  void removeLink(TDataLink* link) noexcept;

  TDataSet* dataSet_ = nullptr;
  std::vector<TDataLink*> links_;
  TDataSetState lastState_ = TDataSetState::dsInactive;
  bool enabled_ = true;
  bool autoEdit_ = true;
};
