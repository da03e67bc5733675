/*
 * Searches a report's text items line by line from a starting position and wraps round to the
 * beginning. FindReportText chooses the order of pages, and FindOnPage scans one page from a given
 * item, line and column.
 */
#include "platform/report/ReportPreviewSearch.h"

#include <variant>

#include "platform/report/ReportPrintDrawing.h"

namespace {

// The first occurrence on `page` at or after (item, line, column), if any.
std::optional<ReportPreviewMatch> FindOnPage(const PreparedReport& report, const QString& text,
                                             size_t page, size_t item, size_t line, int column) {
  const auto& items = report.pages[page].items;
  // The given line and column apply only to the first item; the loop steps reset them, so later
  // items and lines are searched from their start.
  for (; item < items.size(); ++item, line = 0, column = 0) {
    const auto* prepared = std::get_if<PreparedText>(&items[item]);
    if (!prepared) continue;
    for (; line < prepared->lines.size(); ++line, column = 0) {
      const int found =
          ReportPrintString(prepared->lines[line]).indexOf(text, column, Qt::CaseInsensitive);
      if (found >= 0)
        return ReportPreviewMatch{page, item, line, found, static_cast<int>(text.size())};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ReportPreviewMatch> FindReportText(
    const PreparedReport& report, const QString& text, size_t fromPage,
    const std::optional<ReportPreviewMatch>& previous) {
  const size_t pages = report.pages.size();
  if (text.isEmpty() || pages == 0) return std::nullopt;
  const size_t first = previous ? previous->page : std::min(fromPage, pages - 1);
  // One past the previous start also finds overlapping matches: "aa" in "aaa" is found at 0, then
  // at 1.
  if (previous) {
    if (auto next =
            FindOnPage(report, text, first, previous->item, previous->line, previous->start + 1))
      return next;
  }
  // The other pages, then the first page again from its top (back round to `previous`).
  const size_t begin = previous ? 1 : 0;
  // With 5 pages and a previous match on page index 3, the order is 4, 0, 1, 2, 3; without one it
  // is 3, 4, 0, 1, 2.
  for (size_t step = begin; step < begin + pages; ++step) {
    if (auto found = FindOnPage(report, text, (first + step) % pages, 0, 0, 0)) return found;
  }
  return std::nullopt;
}
