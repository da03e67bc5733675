/*
 * Runs Qt's modal page set-up dialog on the printer that SharedReportPrinter returns, unless a
 * replacement function, held for the whole process, answers in its place.
 */
#include "platform/report/PrinterSetupDialog.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <utility>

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
  QPageSetupDialog dialog(&SharedReportPrinter(), QApplication::activeWindow());
  dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
  return dialog.exec() == QDialog::Accepted;
}

void SetPrinterSetupResponder(std::function<bool(TPrinterSetupDialog&)> answer) {
  responder() = std::move(answer);
}
