#include "platform/report/PrinterSetupDialog.h"

#include <QApplication>
#include <utility>

#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPrinter.h"

namespace {

// A function-local static is built on first use, so a responder can be set even during static
// initialisation.
std::function<bool(TPrinterSetupDialog&)>& responder() {
  static std::function<bool(TPrinterSetupDialog&)> current;
  return current;
}

}  // namespace

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}

bool TPrinterSetupDialog::Execute() {
  if (responder()) return responder()(*this);
  return AskReportPageSetup(SharedReportPrinter(), ChosenReportPage().value_or(ReportPage{}),
                            QApplication::activeWindow())
      .has_value();
}

void SetPrinterSetupResponder(std::function<bool(TPrinterSetupDialog&)> answer) {
  responder() = std::move(answer);
}
