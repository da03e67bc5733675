#pragma once
// TRptReporteMaestro: the suite's master report form "RptReporteMaestro" that the
// module's report forms derive from. Never shown: it only carries the report.
// Thread rule: user-interface thread only.

#include "platform/vcl/Form.h"

class TRptReporteMaestro : public TForm {
 public:
  // Requires: created through Create<T>().
  explicit TRptReporteMaestro(TComponent* owner);
  ~TRptReporteMaestro() override;

 protected:
  // For derived report forms: named `name` instead.
  TRptReporteMaestro(TComponent* owner, const UnicodeString& name);
};
