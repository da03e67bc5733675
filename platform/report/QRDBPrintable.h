#pragma once
// TQRDBPrintable: a band component that prints a field of a dataset (TQRDBText,
// TQRDBImage). Without a dataset or a field it prints nothing.
// Ownership: DataSet is borrowed; the component asks to be told when it goes away and then
// prints nothing.
// Thread rule: user-interface thread only.

#include "platform/report/QRPrintable.h"
#include "platform/report/ReportExport.h"

class TDataSet;

class YREPORT_EXPORT TQRDBPrintable : public TQRPrintable {
 public:
  explicit TQRDBPrintable(TComponent* owner);
  ~TQRDBPrintable() override;

  TDataSet* DataSet() const noexcept { return dataSet_; }
  void setDataSet(TDataSet* dataSet);

  UnicodeString DataField;

 protected:
  void Notification(TComponent* component, bool removing) override;
  // Names the dataset and field on `object` when both are set. Throws Exception when the
  // dataset has no Name.
  void describeField(ReportObject& object) const;

 private:
  TDataSet* dataSet_ = nullptr;
};
