#pragma once
// The preview window of a prepared report: page navigation, zoom (100 % at start, page
// width, whole page), find, page set-up, print, and export to PDF and JPEG. Modal.
// Thread rule: user-interface thread.

#include <string>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"

struct ReportPreviewOptions {
  std::string caption = "Vista preliminar";
  int zoomPercent = 100;
  bool allowPdf = true;  // the export choices offered
  bool allowJpeg = true;
};

// Shows `report` until the user closes the preview. The report is borrowed for the call.
YREPORT_EXPORT void ShowReportPreview(const PreparedReport& report,
                                      const ReportPreviewOptions& options = {});
