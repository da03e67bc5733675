// TfrxPDFExport: the PDF filter, writing through the engine's one PDF output.

#include "platform/report/FrxReport.h"
#include "platform/report/ReportOutput.h"

TfrxPDFExport::TfrxPDFExport(TComponent* owner) : TComponent(owner) {}

void TfrxPDFExport::Export(const PreparedReport& pages, const std::string& path) const {
  PdfExportSettings settings;
  settings.title = pages.name;
  settings.author = Author.toUtf8();
  settings.subject = Subject.toUtf8();
  settings.imageQuality = Quality;
  ExportReportPdf(pages, path, settings);
}
