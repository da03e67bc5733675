#pragma once
// TQRLabel: a fixed text on a band of a form-based report; prints its Caption as written.
// Ownership: owned by the form, placed on a band (TQRPrintable).
// Thread rule: user-interface thread only.

#include "platform/report/QRPrintable.h"
#include "platform/report/ReportExport.h"

class YREPORT_EXPORT TQRLabel : public TQRPrintable {
 public:
  explicit TQRLabel(TComponent* owner);

  UnicodeString Caption;
  bool AutoSize = true;  // the width follows the caption
  bool WordWrap = true;

 protected:
  void describe(ReportObject& object, const TQuickRep& report) const override;
};
