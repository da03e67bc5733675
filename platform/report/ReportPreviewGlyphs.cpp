// The preview's own glyphs: simple line drawings on a 16 × 16 grid, scaled to the size
// asked, so that they stay sharp on every screen.

#include "platform/report/ReportPreviewGlyphs.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>

namespace {

constexpr double kGrid = 16;

// A sheet of paper with its top-right corner folded.
void sheet(QPainter& p, const QRectF& r) {
  const double fold = r.width() * 0.35;
  QPainterPath path;
  path.moveTo(r.topLeft());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.bottomRight());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.drawPath(path);
  p.drawPolyline(QPolygonF{QPointF(r.right() - fold, r.top()),
                           QPointF(r.right() - fold, r.top() + fold),
                           QPointF(r.right(), r.top() + fold)});
}

// A magnifying glass: the lens centred at `c`, the handle going down to the right.
void lens(QPainter& p, QPointF c, double radius) {
  p.drawEllipse(c, radius, radius);
  QPen handle = p.pen();
  handle.setWidthF(handle.widthF() * 2);
  p.save();
  p.setPen(handle);
  const double d = radius * 0.72;
  p.drawLine(QPointF(c.x() + d, c.y() + d), QPointF(c.x() + radius * 1.9, c.y() + radius * 1.9));
  p.restore();
}

void triangle(QPainter& p, QPointF tip, double height, bool right) {
  const double back = right ? tip.x() - height * 0.8 : tip.x() + height * 0.8;
  p.drawPolygon(QPolygonF{tip, QPointF(back, tip.y() - height), QPointF(back, tip.y() + height)});
}

// A right-pointing arrow from `from` to `to` on one line, its head `head` long.
void arrow(QPainter& p, QPointF from, QPointF to, double head) {
  p.drawLine(from, to);
  const double dir = to.x() >= from.x() ? -1 : 1;
  p.drawPolyline(QPolygonF{QPointF(to.x() + dir * head, to.y() - head), to,
                           QPointF(to.x() + dir * head, to.y() + head)});
}

void draw(QPainter& p, PreviewGlyph glyph, const QColor& ink) {
  const QBrush paper(QGuiApplication::palette().color(QPalette::Base));
  const QBrush solid(ink);
  p.setBrush(paper);
  switch (glyph) {
    case PreviewGlyph::Print:
      p.drawRect(QRectF(4.5, 1.5, 7, 4));
      p.setBrush(solid);
      p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1, 1);
      p.setBrush(paper);
      p.drawRect(QRectF(4.5, 9.5, 7, 5));
      p.drawLine(QPointF(6, 12), QPointF(10, 12));
      break;
    case PreviewGlyph::Open:
      p.drawPolygon(
          QPolygonF{{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}});
      p.setBrush(solid);
      p.drawPolygon(QPolygonF{{1.5, 13.5}, {4, 7.5}, {15, 7.5}, {13.5, 13.5}});
      break;
    case PreviewGlyph::Save:
      p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
      p.setBrush(solid);
      p.drawRect(QRectF(4.5, 1.5, 7, 4.5));
      p.setBrush(paper);
      p.drawRect(QRectF(3.5, 9, 9, 5.5));
      break;
    case PreviewGlyph::Export:
      sheet(p, QRectF(1.5, 1.5, 9, 13));
      arrow(p, QPointF(5.5, 9), QPointF(14.5, 9), 3);
      break;
    case PreviewGlyph::QuickExport:
      sheet(p, QRectF(1.5, 1.5, 9, 13));
      p.setBrush(solid);
      p.drawPolygon(QPolygonF{{11.5, 5}, {8, 10}, {10.5, 10}, {9.5, 15}, {14.5, 8.5}, {12, 8.5}});
      break;
    case PreviewGlyph::ZoomIn:
    case PreviewGlyph::ZoomOut:
    case PreviewGlyph::Zoom100:
    case PreviewGlyph::Find:
      lens(p, QPointF(6.5, 6.5), 5);
      if (glyph == PreviewGlyph::ZoomIn || glyph == PreviewGlyph::ZoomOut)
        p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
      if (glyph == PreviewGlyph::ZoomIn) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
      if (glyph == PreviewGlyph::Zoom100) p.drawPolyline(QPolygonF{{5.5, 5}, {7, 3.8}, {7, 9.5}});
      break;
    case PreviewGlyph::PageWidth:
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      arrow(p, QPointF(8, 8), QPointF(13, 8), 2.2);
      arrow(p, QPointF(8, 8), QPointF(3, 8), 2.2);
      break;
    case PreviewGlyph::WholePage:
      p.drawRect(QRectF(4.5, 3.5, 7, 9));
      p.drawPolyline(QPolygonF{{1.5, 4.5}, {1.5, 1.5}, {4.5, 1.5}});
      p.drawPolyline(QPolygonF{{11.5, 1.5}, {14.5, 1.5}, {14.5, 4.5}});
      p.drawPolyline(QPolygonF{{1.5, 11.5}, {1.5, 14.5}, {4.5, 14.5}});
      p.drawPolyline(QPolygonF{{11.5, 14.5}, {14.5, 14.5}, {14.5, 11.5}});
      break;
    case PreviewGlyph::Outline:
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setBrush(solid);
      p.drawRect(QRectF(1.5, 2.5, 4.5, 11));
      break;
    case PreviewGlyph::PageSetup: {
      sheet(p, QRectF(2.5, 1.5, 11, 13));
      QPen dashed = p.pen();
      dashed.setWidthF(dashed.widthF() * 0.7);
      dashed.setStyle(Qt::DotLine);
      p.setPen(dashed);
      p.drawRect(QRectF(4.8, 6, 6.4, 6.3));
      break;
    }
    case PreviewGlyph::Tools: {
      p.setBrush(solid);
      const QPointF c(8, 8);
      for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 45.0);
        p.drawRect(QRectF(-1.3, -7, 2.6, 3));
        p.restore();
      }
      p.drawEllipse(c, 4.6, 4.6);
      p.setBrush(paper);
      p.drawEllipse(c, 1.8, 1.8);
      break;
    }
    case PreviewGlyph::Edit:
      p.save();
      p.translate(8, 8);
      p.rotate(45);
      p.drawRect(QRectF(-2, -7.5, 4, 11));
      p.setBrush(solid);
      p.drawPolygon(QPolygonF{{-2, 3.5}, {2, 3.5}, {0, 7.5}});
      p.restore();
      break;
    case PreviewGlyph::First:
    case PreviewGlyph::Prior:
    case PreviewGlyph::Next:
    case PreviewGlyph::Last: {
      p.setBrush(solid);
      const bool right = glyph == PreviewGlyph::Next || glyph == PreviewGlyph::Last;
      const bool end = glyph == PreviewGlyph::First || glyph == PreviewGlyph::Last;
      const double tip = end ? (right ? 12 : 4) : (right ? 11.5 : 4.5);
      triangle(p, QPointF(tip, 8), 5, right);
      if (end) p.drawRect(right ? QRectF(12.5, 3, 1.5, 10) : QRectF(2, 3, 1.5, 10));
      break;
    }
    case PreviewGlyph::Close: {
      QPen thick = p.pen();
      thick.setWidthF(thick.widthF() * 1.6);
      p.setPen(thick);
      p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
      p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
      break;
    }
  }
}

class GlyphEngine : public QIconEngine {
 public:
  explicit GlyphEngine(PreviewGlyph glyph) : glyph_(glyph) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QGuiApplication::palette();
    const QColor ink = palette.color(
        mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
    const double side = std::min(rect.width(), rect.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    painter->scale(side / kGrid, side / kGrid);
    QPen pen(ink, 1.2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    draw(*painter, glyph_, ink);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap image(size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return image;
  }

  QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
  QString key() const override { return QStringLiteral("ReportPreviewGlyph"); }

 private:
  PreviewGlyph glyph_;
};

}  // namespace

QIcon ReportPreviewGlyphIcon(PreviewGlyph glyph) { return QIcon(new GlyphEngine(glyph)); }

QIcon ReportPreviewIcon(const char* themeName, PreviewGlyph glyph) {
  return QIcon::fromTheme(QLatin1String(themeName), ReportPreviewGlyphIcon(glyph));
}
