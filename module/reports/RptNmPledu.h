#pragma once
// TRptNmPledu: the plan report form "RptNmPledu". Owned by the Application.
// Thread rule: user-interface thread only.

#include "module/reports/RptReporteMaestro.h"

class TRptNmPledu : public TRptReporteMaestro {
 public:
  // Requires: created through Create<T>().
  explicit TRptNmPledu(TComponent* owner);
  ~TRptNmPledu() override;
};
