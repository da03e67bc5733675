#pragma once
// TQRExportFilter: what the export filters of a form-based report share: the encoding of
// the file, the texts of a built page gathered in printed lines, and a file written whole
// or not at all.
// Ownership: owned by the form; it keeps nothing of the reports it writes.
// Thread rule: user-interface thread only.

#include <string>
#include <vector>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/rtl/Component.h"

enum class TQRExportEncoding {
  SystemDefault,  // UTF-8 here
  UTF8,
  ANSI,  // Latin-1; what it cannot hold is written as "?" (HTML: as a character reference)
};

class YREPORT_EXPORT TQRExportFilter : public TComponent {
 public:
  explicit TQRExportFilter(TComponent* owner);

  TQRExportEncoding Encoding = TQRExportEncoding::SystemDefault;

  // One printed line of a page: its texts from left to right.
  using Row = std::vector<const PreparedText*>;
  // The page's texts in lines from top to bottom: texts whose tops lie within half a line
  // of the first one's share its line. Borrows from `page`.
  static std::vector<Row> rowsOf(const PreparedPage& page);
  // A text's lines as one, joined by a blank.
  static UnicodeString oneLine(const PreparedText& text);

 protected:
  // `text` in this filter's encoding.
  std::string encode(const UnicodeString& text) const;
  // Writes `bytes` to `path` whole, replacing what was there only when all of it was
  // written. Throws Exception "No se pudo escribir el archivo <path>" otherwise, leaving an
  // earlier file as it was.
  static void writeFile(const std::string& path, const std::string& bytes);
};
