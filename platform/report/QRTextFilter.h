#pragma once
// TQRTextFilter: a built form-based report as plain text, page by page: each printed line
// of a page on a line of its own, its texts at the character column their left edge
// falls on (CharacterWidth millimetres a column); a form feed begins every page after the
// first.
// Ownership: owned by the form.
// Thread rule: user-interface thread only.

#include "platform/report/QRExportFilter.h"
#include "platform/report/ReportExport.h"

class YREPORT_EXPORT TQRTextFilter : public TQRExportFilter {
 public:
  explicit TQRTextFilter(TComponent* owner);

  double CharacterWidth = 2.54;  // ten characters an inch

  // The text of `report`, as written to a file.
  UnicodeString toText(const PreparedReport& report) const;
  // Writes it to `path`; throws Exception (TQRExportFilter::writeFile) when it cannot.
  void Export(const PreparedReport& report, const std::string& path) const;
};
