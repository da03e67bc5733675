/*
 * Turns a built report into separated-value text: Export runs toCsv, which gets the printed lines
 * of each page from rowsOf, flattens each text with oneLine, quotes it through field, and passes
 * the result to encode and writeFile.
 */
#include "platform/report/QRCSVFilter.h"

namespace {

UnicodeString field(const UnicodeString& text, const UnicodeString& separator) {
  const std::u16string_view chars = text.view();
  // An empty separator is kept out of the search, since find would match it at once and quote
  // every field. With a comma, a"b becomes "a""b" and plain text comes back unchanged.
  const bool quote = (!separator.isEmpty() && chars.find(separator.view()) != chars.npos) ||
                     chars.find_first_of(u"\"\r\n") != chars.npos;
  if (!quote) return text;
  UnicodeString quoted(u"\"");
  for (char16_t c : chars) {
    quoted += c;
    if (c == u'"') quoted += u'"';
  }
  quoted += u'"';
  return quoted;
}

}  // namespace

TQRCSVFilter::TQRCSVFilter(TComponent* owner) : TQRExportFilter(owner) {}

UnicodeString TQRCSVFilter::toCsv(const PreparedReport& report) const {
  UnicodeString all;
  for (const PreparedPage& page : report.pages) {
    for (const Row& row : rowsOf(page)) {
      for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0) all += Separator;
        all += field(oneLine(*row[i]), Separator);
      }
      all += u"\r\n";
    }
  }
  return all;
}

void TQRCSVFilter::Export(const PreparedReport& report, const std::string& path) const {
  writeFile(path, encode(toCsv(report)));
}
