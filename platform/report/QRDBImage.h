#pragma once
// TQRDBImage: the picture held by a binary dataset field, on a band of a form-based report.
// Ownership: owned by the form, placed on a band; the dataset is borrowed (TQRDBPrintable).
// Thread rule: user-interface thread only.

#include "platform/report/QRDBPrintable.h"
#include "platform/report/ReportExport.h"

class YREPORT_EXPORT TQRDBImage : public TQRDBPrintable {
 public:
  explicit TQRDBImage(TComponent* owner);

  bool Center = true;  // centred and scaled to fit in proportion; false: stretched

 protected:
  void describe(ReportObject& object, const TQuickRep& report) const override;
};
