#pragma once
// TPrinterSetupDialog: the page set-up (paper, orientation, margins) of the reports, on the
// printer the report forms share: the system's dialog where the system has a printer, our
// own without one (ReportPageSetup.h). Execute shows it modally; the choice is kept for the
// reports built after it, their preview, exports and print. Whether the user confirmed is
// returned and may be ignored.
// Tests replace the dialog through SetPrinterSetupResponder.
// Thread rule: user-interface thread only.

#include <functional>

#include "platform/report/ReportExport.h"
#include "platform/rtl/Component.h"

class YREPORT_EXPORT TPrinterSetupDialog : public TComponent {
 public:
  explicit TPrinterSetupDialog(TComponent* owner);
  bool Execute();
};

// While set, Execute calls `responder` (with the dialog) instead of showing the dialog,
// and returns its answer. Empty: the real dialog.
YREPORT_EXPORT void SetPrinterSetupResponder(std::function<bool(TPrinterSetupDialog&)> responder);
