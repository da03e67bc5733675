/*
 * Initialises the application, then runs the preview as a modal window over the active one,
 * blocking until it closes.
 */
#include "platform/report/ReportPreview.h"

#include <QApplication>

#include "platform/report/ReportPreviewWindow.h"
#include "platform/vcl/Application.h"

void ShowReportPreview(const PreparedReport& report, const ReportPreviewOptions& options) {
  App().Initialize();
  ReportPreviewWindow window(report, options, QApplication::activeWindow());
  window.exec();
}
