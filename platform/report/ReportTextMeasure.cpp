/*
 * Turns a text, a font and a width into finished lines and their measurements, working in font
 * dots inside and in millimetres at its edges. measure looks up or creates the metrics of the
 * font, builds a key from everything that shapes the result, and calls layOut only when that key
 * is new. layOut splits at line breaks and hands each paragraph to wrapParagraph if wrapping is
 * on. Both caches belong to the instance and are linked: the remembered layouts refer to fonts by
 * position.
 */
#include "platform/report/ReportTextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/rtl/Exceptions.h"

namespace {

constexpr double kDotsPerInch = 1200;
constexpr double kMmPerInch = 25.4;

double toMm(double dots) { return dots / kDotsPerInch * kMmPerInch; }
// For example, 25.4 mm gives 1200 dots.
double toDots(double mm) { return mm / kMmPerInch * kDotsPerInch; }

QString toQString(const UnicodeString& s) {
  const auto v = s.view();
  return QString(reinterpret_cast<const QChar*>(v.data()), static_cast<qsizetype>(v.size()));
}

UnicodeString fromQString(const QString& s) {
  return UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

// Greedy wrapping of one paragraph (no line breaks inside) to `width` dots.
void wrapParagraph(const QString& paragraph, const QFontMetricsF& fm, double width,
                   std::vector<QString>& out) {
  if (fm.horizontalAdvance(paragraph) <= width) {  // most texts fit their frame whole
    out.push_back(paragraph);
    return;
  }
  QString line;
  qsizetype i = 0;
  const qsizetype n = paragraph.size();
  while (i < n) {
    // The next word with the blanks before it.
    qsizetype end = i;
    while (end < n && paragraph[end] == u' ') ++end;
    while (end < n && paragraph[end] != u' ') ++end;
    const QString piece = paragraph.mid(i, end - i);
    // The joined text is measured, not the sum of its parts, because kerning can make the two
    // differ.
    if (fm.horizontalAdvance(line + piece) <= width) {
      line += piece;
      i = end;
      continue;
    }
    // The word itself is not consumed here: the next pass meets it with an empty line and either
    // places it or cuts it.
    if (!line.isEmpty()) {  // the word starts the next line, without its blanks
      out.push_back(line);
      line.clear();
      while (i < n && paragraph[i] == u' ') ++i;
      continue;
    }
    // A word wider than the whole line: as many characters as fit, at least one.
    qsizetype cut = i + 1;
    while (cut < end && fm.horizontalAdvance(paragraph.mid(i, cut + 1 - i)) <= width) ++cut;
    out.push_back(paragraph.mid(i, cut - i));
    // The remainder goes round the loop again, so the tail of a cut word can share its line with
    // the words after it.
    i = cut;
  }
  out.push_back(line);
}

}  // namespace

ReportTextMeasure::ReportTextMeasure() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    throw Exception("El informe necesita una aplicación gráfica para medir sus textos"_us);
  }
}

// Defined here because the header only declares QFontMetricsF, and unique_ptr needs the complete
// type to delete it.
ReportTextMeasure::~ReportTextMeasure() = default;

size_t ReportTextMeasure::fontIndex(const ReportFont& font) {
  for (size_t i = 0; i < metrics_.size(); ++i) {
    const ReportFont& known = metrics_[i].first;
    if (known.family == font.family && known.points == font.points && known.bold == font.bold &&
        known.italic == font.italic && known.underline == font.underline)
      return i;
  }
  QFont f(QString::fromStdString(font.family));
  // Sized in pixels so that the screen's resolution plays no part: 12 points give 12 / 72 * 1200 =
  // 200. Qt rejects sizes below 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points / 72 * kDotsPerInch))));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  // Entries are only ever appended, so an index stored in a laidOut_ key keeps meaning the same
  // font.
  metrics_.emplace_back(font, std::make_unique<QFontMetricsF>(f));
  return metrics_.size() - 1;
}

ReportMeasuredText ReportTextMeasure::measure(const UnicodeString& text, const ReportFont& font,
                                              double width, bool wordWrap) {
  const size_t index = fontIndex(font);
  std::u16string key(text.view());
  // What follows the text has a fixed length, so two different requests cannot build the same key
  // even if a text contains a null character.
  key.push_back(u'\0');
  key.push_back(static_cast<char16_t>(index));
  key.push_back(wordWrap ? u'w' : u'-');
  char16_t widthBits[sizeof(double) / sizeof(char16_t)];
  std::memcpy(widthBits, &width, sizeof width);
  key.append(widthBits, std::size(widthBits));
  if (const auto known = laidOut_.find(key); known != laidOut_.end()) return known->second;
  if (laidOut_.size() >= kRemembered) laidOut_.clear();
  return laidOut_.emplace(std::move(key), layOut(text, *metrics_[index].second, width, wordWrap))
      .first->second;
}

ReportMeasuredText ReportTextMeasure::layOut(const UnicodeString& text, const QFontMetricsF& fm,
                                             double width, bool wordWrap) const {
  ReportMeasuredText result;
  result.lineHeight = toMm(fm.lineSpacing());
  if (text.view().empty()) return result;

  QString all = toQString(text);
  // Pairs go first; otherwise "\r\n" would become two breaks and add an empty line.
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  all.replace(u'\r', u'\n');
  std::vector<QString> lines;
  for (const QString& paragraph : all.split(u'\n')) {
    if (wordWrap) {
      wrapParagraph(paragraph, fm, toDots(width), lines);
    } else {
      lines.push_back(paragraph);
    }
  }
  double widest = 0;
  for (const QString& line : lines) {
    widest = std::max(widest, fm.horizontalAdvance(line));
    result.lines.push_back(fromQString(line));
  }
  result.width = toMm(widest);
  return result;
}
