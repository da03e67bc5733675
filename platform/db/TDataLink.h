#pragma once
// TDataLink: the tie of one data-aware control to a data source. The control derives
// from it and overrides the notifications it needs: ActiveChanged (the dataset opened or
// closed), DataSetChanged (another record, a scroll, a post, cancel or refresh, or the
// link got another source with an open dataset), RecordChanged (a field of the active record: the
// field, or null for several), EditingChanged (editing began or ended), UpdateData (before a post:
// write back the control's pending entry), FocusControl (TField::FocusControl: take the focus
// when the control shows that field).
// Ownership: the data source is borrowed; it going away detaches the link. Thread rule:
// user-interface thread only.

#include "platform/db/DbExport.h"
#include "platform/db/TDataSet.h"

class TDataSource;

class YDB_EXPORT TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const noexcept { return source_; }
  void setDataSource(TDataSource* source);
  TDataSet* DataSet() const noexcept;  // null without source or dataset
  bool Active() const noexcept { return active_; }
  bool Editing() const noexcept { return editing_; }
  bool ReadOnly() const noexcept { return readOnly_; }
  void setReadOnly(bool readOnly) noexcept { readOnly_ = readOnly; }
  // Puts the dataset in edit state through the data source (unless read-only);
  // true when it is inserting or editing afterwards.
  bool Edit();

 protected:
  virtual void ActiveChanged() {}
  virtual void DataSetChanged() {}
  virtual void RecordChanged(TField* field) { (void)field; }
  virtual void EditingChanged() {}
  virtual void UpdateData() {}
  // True when the control showed `field` and took the focus.
  virtual bool FocusControl(TField& field) {
    (void)field;
    return false;
  }

 private:
  friend class TDataSource;
  void refreshState();
  void sourceGone() noexcept;

  TDataSource* source_ = nullptr;
  bool active_ = false;
  bool editing_ = false;
  bool readOnly_ = false;
};
