/*
 * Lays a built report out as text on a character grid, one output line for each row from rowsOf;
 * vertical gaps between rows are not reproduced.
 */
#include "platform/report/QRTextFilter.h"

#include <algorithm>
#include <cmath>

TQRTextFilter::TQRTextFilter(TComponent* owner) : TQRExportFilter(owner) {}

UnicodeString TQRTextFilter::toText(const PreparedReport& report) const {
  UnicodeString all;
  for (size_t p = 0; p < report.pages.size(); ++p) {
    if (p > 0) all += u'\f';
    for (const Row& row : rowsOf(report.pages[p])) {
      UnicodeString line;
      for (const PreparedText* text : row) {
        const int column =
            std::max(0, static_cast<int>(std::lround(text->rect.left / CharacterWidth)));
        // At least one blank between two texts that would touch.
        int pad = column - line.length();
        if (pad <= 0 && !line.isEmpty()) pad = 1;
        for (int i = 0; i < pad; ++i) line += u' ';
        line += oneLine(*text);
      }
      all += line;
      all += u'\n';
    }
  }
  return all;
}

void TQRTextFilter::Export(const PreparedReport& report, const std::string& path) const {
  writeFile(path, encode(toText(report)));
}
