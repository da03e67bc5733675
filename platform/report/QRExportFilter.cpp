/*
 * Supplies the steps the export filters build on. rowsOf and oneLine turn a page's loose texts
 * into ordered lines, encode turns the finished document into bytes, and writeFile puts them on
 * disk.
 */
#include "platform/report/QRExportFilter.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>

TQRExportFilter::TQRExportFilter(TComponent* owner) : TComponent(owner) {}

std::vector<TQRExportFilter::Row> TQRExportFilter::rowsOf(const PreparedPage& page) {
  std::vector<const PreparedText*> texts;
  for (const PreparedItem& item : page.items) {
    if (const auto* text = std::get_if<PreparedText>(&item)) texts.push_back(text);
  }
  // Sorting by top first lets one pass form the lines; the stable sort keeps page order among
  // equal tops.
  std::stable_sort(texts.begin(), texts.end(), [](const PreparedText* a, const PreparedText* b) {
    return a->rect.top < b->rect.top;
  });
  std::vector<Row> rows;
  double rowTop = 0;
  double tolerance = 0;
  for (const PreparedText* text : texts) {
    // The distance is measured from the line's first text, not the previous one, so a line cannot
    // creep downwards. With a first top of 10 and a line height of 4 the tolerance is 2: a top of
    // 11.9 joins, 12 starts a new line.
    if (rows.empty() || text->rect.top - rowTop >= tolerance) {
      rows.emplace_back();
      rowTop = text->rect.top;
      tolerance = std::max(0.5, text->lineHeight / 2);
    }
    rows.back().push_back(text);
  }
  for (Row& row : rows) {
    std::stable_sort(row.begin(), row.end(), [](const PreparedText* a, const PreparedText* b) {
      return a->rect.left < b->rect.left;
    });
  }
  return rows;
}

UnicodeString TQRExportFilter::oneLine(const PreparedText& text) {
  UnicodeString joined;
  for (size_t i = 0; i < text.lines.size(); ++i) {
    if (i > 0) joined += UnicodeString(u" ");
    joined += text.lines[i];
  }
  return joined;
}

std::string TQRExportFilter::encode(const UnicodeString& text) const {
  if (Encoding != TQRExportEncoding::ANSI) return text.toUtf8();
  std::string bytes;
  // Works on UTF-16 units, so a character stored as a surrogate pair gives two question marks.
  for (char16_t c : text.view()) bytes += c < 0x100 ? static_cast<char>(c) : '?';
  return bytes;
}

void TQRExportFilter::writeFile(const std::string& path, const std::string& bytes) {
  QSaveFile file(QString::fromStdString(path));
  // QSaveFile writes to a temporary file and replaces the target at commit; a failed open or short
  // write stops before that.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                           static_cast<qint64>(bytes.size()) &&
                       file.commit();
  if (!written) throw Exception(UnicodeString::fromUtf8("No se pudo escribir el archivo " + path));
}
