#pragma once
// Private to the report engine: the preview's paper, one prepared page painted by
// PaintReportPage at the preview's scale, with the found text marked.
// Thread rule: user-interface thread.
// Ownership: the report is borrowed and outlives the widget (the preview window holds both);
// when its pages change, the window shows a page again or repaints.

#include <QWidget>
#include <optional>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreviewSearch.h"
#include "platform/report/ReportPrintPictureCache.h"

class ReportPreviewPage : public QWidget {
 public:
  ReportPreviewPage(const PreparedReport& report, QWidget* parent);

  // A page past the report's last paints blank paper.
  void setPage(size_t page);
  void setDotsPerMm(double dotsPerMm);
  // Marks `match` when it lies on the page shown; an empty one clears the mark.
  void setMatch(std::optional<ReportPreviewMatch> match);
  // The marked text's place, in device pixels of this widget; empty without a mark.
  QRectF matchRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PreparedReport& report_;
  size_t page_ = 0;
  double dotsPerMm_ = 1;
  std::optional<ReportPreviewMatch> match_;
  ReportPrintPictureCache pictures_;
};
