#include "platform/report/ReportPageSetup.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/ReportPageSetupDialog.h"
#include "platform/report/ReportPaper.h"

namespace {

std::optional<ReportPage>& chosen() {
  static std::optional<ReportPage> page;
  return page;
}

ReportPage PageOf(const QPageLayout& layout, ReportPage page) {
  const QSizeF upright = layout.pageSize().size(QPageSize::Millimeter);
  const bool landscape = layout.orientation() == QPageLayout::Landscape;
  const ReportPaper* known = ReportPaperOfSize(upright.width(), upright.height());
  const ReportPaper own{kCustomPaperCode, upright.width(), upright.height(), ""};
  page = ReportPageOnPaper(page, known ? *known : own, landscape);
  const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
  page.marginLeft = margins.left();
  page.marginTop = margins.top();
  page.marginRight = margins.right();
  page.marginBottom = margins.bottom();
  return page;
}

// Qt's page set-up works only on a printer of the system's.
bool HasSystemPrinter(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat &&
         !QPrinterInfo::availablePrinters().isEmpty();
}

}  // namespace

std::optional<ReportPage> ChosenReportPage() { return chosen(); }

void SetChosenReportPage(std::optional<ReportPage> page) { chosen() = page; }

std::optional<ReportPage> AskReportPageSetup(QPrinter& printer, const ReportPage& start,
                                             QWidget* parent) {
  std::optional<ReportPage> page;
  if (HasSystemPrinter(printer)) {
    printer.setPageLayout(ReportPageLayout(start, true));
    QPageSetupDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    if (dialog.exec() == QDialog::Accepted) page = PageOf(printer.pageLayout(), start);
  } else {
    ReportPageSetupDialog dialog(start, parent);
    if (dialog.exec() == QDialog::Accepted) page = dialog.page();
  }
  if (!page) return page;
  printer.setPageLayout(ReportPageLayout(*page, true));
  chosen() = page;
  return page;
}
