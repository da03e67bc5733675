#pragma once
// The preview's find: the next place where a text occurs in a prepared report, in page
// order, then item and line order, ignoring letter case; past the last page it goes on
// from the first. Works on the report's values alone, without widgets.
// Thread rule: a plain function; any thread.

#include <QString>
#include <cstddef>
#include <optional>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"

struct ReportPreviewMatch {
  size_t page = 0;
  size_t item = 0;  // a PreparedText in the page's items
  size_t line = 0;
  int start = 0;  // UTF-16 positions in the line
  int length = 0;
  bool operator==(const ReportPreviewMatch&) const = default;
};

// The first occurrence of `text` after `previous` (or from the top of page `fromPage` when
// there is none). Nothing when the report does not hold `text` or `text` is empty; the
// previous match again when it is the only one.
YREPORT_EXPORT std::optional<ReportPreviewMatch> FindReportText(
    const PreparedReport& report, const QString& text, size_t fromPage,
    const std::optional<ReportPreviewMatch>& previous);
