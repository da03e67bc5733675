#pragma once
// ReportTextMeasure: lays a text out in lines for a report object, once, at the builder's
// reference resolution (1200 dots per inch), and answers the lines, the line height and
// the width of the widest line in millimetres. Painters draw the stored lines and never
// wrap again.
// Requires: a QGuiApplication (the application's fonts).
// Thread rule: user-interface thread; one instance per build.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/report/ReportTemplate.h"
#include "platform/rtl/UnicodeString.h"

class QFontMetricsF;

struct ReportMeasuredText {
  std::vector<UnicodeString> lines;
  double lineHeight = 0;  // millimetres from one line's top to the next
  double width = 0;       // millimetres: the widest line
  double height() const noexcept { return lineHeight * static_cast<double>(lines.size()); }
};

class ReportTextMeasure {
 public:
  ReportTextMeasure();
  ~ReportTextMeasure();
  ReportTextMeasure(const ReportTextMeasure&) = delete;
  ReportTextMeasure& operator=(const ReportTextMeasure&) = delete;

  // `text` split at its line breaks and, with `wordWrap`, at blanks so that each line fits
  // in `width` millimetres; a word wider than that is cut between characters. Blanks where
  // a line is wrapped are dropped; an empty text has no lines.
  ReportMeasuredText measure(const UnicodeString& text, const ReportFont& font, double width,
                             bool wordWrap);

 private:
  // The position of `font` in metrics_, added when new.
  size_t fontIndex(const ReportFont& font);
  ReportMeasuredText layOut(const UnicodeString& text, const QFontMetricsF& fm, double width,
                            bool wordWrap) const;

  // The metrics of each font met so far; a report uses a handful of fonts.
  std::vector<std::pair<ReportFont, std::unique_ptr<QFontMetricsF>>> metrics_;
  // Texts already laid out, by text, font, width and wrapping: a report repeats its labels
  // on every record. Emptied when it grows past kRemembered entries.
  static constexpr size_t kRemembered = 4096;
  std::unordered_map<std::u16string, ReportMeasuredText> laidOut_;
};
