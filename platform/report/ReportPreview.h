#pragma once
// The preview window of a prepared report: print, open a saved prepared report, save it,
// export to PDF and JPEG, quick export, zoom (100 % at start, page width, whole page), find,
// the outline of pages, page set-up, the tools menu, edit of a page's texts, and page
// navigation. Modal.
// Thread rule: user-interface thread.

#include <functional>
#include <string>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportOutput.h"

struct ReportPreviewOptions {
  std::string caption = "Vista preliminar";
  int zoomPercent = 100;
  bool allowPdf = true;  // the export choices offered
  bool allowJpeg = true;
  PdfExportSettings pdf;  // for the PDF export; an empty title takes the report's name
  int jpegQuality = 90;   // for the JPEG export
  int jpegDpi = 150;
  // Builds the report again once the page set-up has chosen a page (ReportPageSetup.h), or
  // throws Exception. Empty: the pages keep their layout and only change paper.
  std::function<PreparedReport()> rebuild;
};

// Shows `report` until the user closes the preview. The report is borrowed for the call; the
// preview works on its own copy, which opening a saved report and editing texts change.
YREPORT_EXPORT void ShowReportPreview(const PreparedReport& report,
                                      const ReportPreviewOptions& options = {});

// What the preview asks the user for before it exports, saves or opens.
enum class ReportPreviewQuestion {
  PdfFile,             // the PDF file to write; `suggestion` is a file name
  JpegFolder,          // the folder the JPEG images go to; `suggestion` is a folder
  PreparedFileToSave,  // the prepared report file (.yrp) to write; `suggestion` is a file name
  PreparedFileToOpen,  // the prepared report file (.yrp) to read; `suggestion` is empty
};
// While set, `responder` answers the preview's questions instead of the file dialogs (tests,
// scripts): the path chosen, or empty for a cancelled choice. An empty function brings the
// dialogs back.
using ReportPreviewResponder =
    std::function<std::string(ReportPreviewQuestion question, const std::string& suggestion)>;
YREPORT_EXPORT void SetReportPreviewResponder(ReportPreviewResponder responder);
