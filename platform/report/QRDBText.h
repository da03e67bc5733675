#pragma once
// TQRDBText: the display text of a dataset field at its current record, on a band of a
// form-based report.
// Ownership: owned by the form, placed on a band; the dataset is borrowed (TQRDBPrintable).
// Thread rule: user-interface thread only.

#include "platform/report/QRDBPrintable.h"
#include "platform/report/ReportExport.h"

class YREPORT_EXPORT TQRDBText : public TQRDBPrintable {
 public:
  explicit TQRDBText(TComponent* owner);

  bool AutoSize = true;      // the width follows the text
  bool AutoStretch = false;  // the height grows downwards when the text needs more lines
  bool WordWrap = true;

 protected:
  void describe(ReportObject& object, const TQuickRep& report) const override;
};
