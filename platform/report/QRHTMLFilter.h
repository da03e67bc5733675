#pragma once
// TQRHTMLFilter: a built form-based report as one HTML file: each page a block of the
// paper's size, each text, line, box and picture placed on it where it prints (absolute
// positions in millimetres). Page links are not written; pictures are embedded.
// With the ANSI encoding the file is Latin-1 and what Latin-1 cannot hold is written as
// a character reference, so no text is lost.
// Ownership: owned by the form.
// Thread rule: user-interface thread only.

#include "platform/report/QRExportFilter.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"

class YREPORT_EXPORT TQRHTMLFilter : public TQRExportFilter {
 public:
  explicit TQRHTMLFilter(TComponent* owner);

  bool MultiFile = false;       // one file per page (not offered: always one file)
  bool PageLinks = false;       // links between pages (not written)
  bool FirstLastLinks = false;  // links to the first and last pages (not written)
  int ConcatCount = 1;          // reports concatenated into the file
  ReportFont LinkFont{"Arial", 12};

  UnicodeString toHtml(const PreparedReport& report) const;
  // Writes it to `path`; throws Exception (TQRExportFilter::writeFile) when it cannot.
  void Export(const PreparedReport& report, const std::string& path) const;

 private:
  // `text` escaped for HTML, with what the encoding cannot hold as character references.
  UnicodeString escaped(const UnicodeString& text) const;
};
