#pragma once
// Prepared pages the preview's tests show: texts placed by hand, no engine between.

#include <string>
#include <utility>

#include "platform/report/PreparedReport.h"

// One line of text in `rect`, at a 10-point line's height.
inline PreparedText PreviewText(std::string line, ReportRect rect) {
  PreparedText text;
  text.lines.push_back(UnicodeString::fromUtf8(line));
  text.rect = rect;
  text.lineHeight = 4.06;
  return text;
}

// Four pages, each with its number; the employee's name only on the third.
inline PreparedReport FourPreviewPages() {
  PreparedReport report;
  report.name = "PlanEducacional";
  for (int i = 1; i <= 4; ++i) {
    PreparedPage page;
    page.items.push_back(PreviewText("Página: " + std::to_string(i), {170, 8, 26, 5}));
    if (i == 3) page.items.push_back(PreviewText("Nombre: José Pérez", {50, 60, 140, 5}));
    report.pages.push_back(std::move(page));
  }
  return report;
}
