// TfrxJPEGExport: the JPEG filter, one image per page through the engine's JPEG output.

#include "platform/report/FrxReport.h"
#include "platform/report/ReportOutput.h"

TfrxJPEGExport::TfrxJPEGExport(TComponent* owner) : TComponent(owner) {}

std::vector<std::string> TfrxJPEGExport::Export(const PreparedReport& pages,
                                                const std::string& folder,
                                                const std::string& baseName) const {
  return ExportReportJpeg(pages, folder, baseName, JPEGQuality, Resolution);
}
