#pragma once
// TQRCSVFilter: a built form-based report as comma-separated values: one record for each
// printed line of each page, its texts from left to right as the fields. A field holding
// the separator, a quote or a line break is quoted, its quotes doubled; records end in
// CR LF.
// Ownership: owned by the form.
// Thread rule: user-interface thread only.

#include "platform/report/QRExportFilter.h"
#include "platform/report/ReportExport.h"

class YREPORT_EXPORT TQRCSVFilter : public TQRExportFilter {
 public:
  explicit TQRCSVFilter(TComponent* owner);

  UnicodeString Separator = u",";

  UnicodeString toCsv(const PreparedReport& report) const;
  // Writes it to `path`; throws Exception (TQRExportFilter::writeFile) when it cannot.
  void Export(const PreparedReport& report, const std::string& path) const;
};
