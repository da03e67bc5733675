#pragma once
// Where a prepared report goes: a PDF file (fonts embedded), JPEG images (one per page),
// or a printer. Throws Exception with a clear message when a file cannot be written.
// Thread rule: user-interface thread.

#include <string>
#include <vector>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"

struct PdfExportSettings {
  std::string title;
  std::string author;
  std::string subject;
  int imageQuality = 95;
};

YREPORT_EXPORT void ExportReportPdf(const PreparedReport& report, const std::string& path,
                                    const PdfExportSettings& settings = {});

// Writes <folder>/<baseName>.jpg for a one-page report, else <baseName>_1.jpg,
// <baseName>_2.jpg, ...; returns the paths written, in page order.
YREPORT_EXPORT std::vector<std::string> ExportReportJpeg(const PreparedReport& report,
                                                         const std::string& folder,
                                                         const std::string& baseName,
                                                         int quality = 90, int dpi = 150);

class QPrinter;
// Prints every page on `printer` (its page size and orientation set from the report).
YREPORT_EXPORT void PrintReport(const PreparedReport& report, QPrinter& printer);
// Prints on the printer chosen in the printer set-up dialog (SharedReportPrinter), the
// system's default printer until then. Without a printer, says so (Exception).
YREPORT_EXPORT void PrintReportOnDefaultPrinter(const PreparedReport& report);
