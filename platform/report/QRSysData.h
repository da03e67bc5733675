#pragma once
// TQRSysData: a value of the engine on a band of a form-based report: the report's title,
// the page number, the date or time of the run, or the number of detail records printed
// so far.
// Ownership: owned by the form, placed on a band (TQRPrintable).
// Thread rule: user-interface thread only.

#include "platform/report/QRPrintable.h"
#include "platform/report/ReportExport.h"

enum class TQRSysDataType { qrsReportTitle, qrsPageNumber, qrsDate, qrsTime, qrsDetailCount };

class YREPORT_EXPORT TQRSysData : public TQRPrintable {
 public:
  explicit TQRSysData(TComponent* owner);

  TQRSysDataType Data = TQRSysDataType::qrsTime;
  bool AutoSize = true;

 protected:
  // The detail count counts the report's first detail band; a report without one
  // counts nothing and prints 0.
  void describe(ReportObject& object, const TQuickRep& report) const override;
};
