/*
 * Paints one report page at the current scale and highlights a search match on it. The setters
 * store state and schedule a repaint, and paintEvent draws from that state, keeping one picture
 * cache between repaints.
 */
#include "platform/report/ReportPreviewPage.h"

#include <QPainter>
#include <cmath>

#include "platform/report/ReportPrintDrawing.h"

ReportPreviewPage::ReportPreviewPage(const PreparedReport& report, QWidget* parent)
    : QWidget(parent), report_(report) {
  setObjectName(QStringLiteral("ReportPreviewPage"));
  // Qt no longer clears the background, so paintEvent must fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPreviewPage::setPage(size_t page) {
  page_ = page;
  update();
}

void ReportPreviewPage::setDotsPerMm(double dotsPerMm) {
  dotsPerMm_ = dotsPerMm;
  setFixedSize(static_cast<int>(std::lround(report_.page.width * dotsPerMm)),
               static_cast<int>(std::lround(report_.page.height * dotsPerMm)));
  update();
}

void ReportPreviewPage::setMatch(std::optional<ReportPreviewMatch> match) {
  match_ = match;
  update();
}

QRectF ReportPreviewPage::matchRect() const {
  // A match's item index is only meaningful on its own page.
  if (!match_ || match_->page != page_) return QRectF();
  const auto& text = std::get<PreparedText>(report_.pages[page_].items[match_->item]);
  return ReportPrintTextSpan(text, match_->line, match_->start, match_->length, dotsPerMm_, *this);
}

void ReportPreviewPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (page_ >= report_.pages.size()) return;
  PaintReportPage(painter, report_.pages[page_], dotsPerMm_, pictures_);
  if (const QRectF mark = matchRect(); !mark.isEmpty()) {
    // Multiplying tints the white paper and leaves black text black.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(mark, QColor(255, 235, 0));
  }
}
