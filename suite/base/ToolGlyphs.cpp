/*
 * Paints the tool buttons' pictures from simple shapes, once per state. DrawToolGlyph hands a
 * callback to DrawTwoStateGlyph; for the enabled state it gives Draw a dark ink and the glyph's
 * own accent, for the disabled one two greys. Draw knows nothing of the state and works only from
 * those two colours, so a new picture needs a case there and, unless the default blue suits it,
 * one in AccentOf.
 */
#include "suite/base/ToolGlyphs.h"

#include <QPainter>

#include "suite/controls/TwoStateGlyph.h"

namespace {

void Draw(QPainter& p, ToolGlyph glyph, const QColor& ink, const QColor& accent) {
  // Outlines sit on half coordinates because a pen 1 wide is centred on its path: an edge at 4.5
  // covers exactly 4 to 5, one pixel column.
  p.setPen(QPen(ink, 1.0));
  switch (glyph) {
    case ToolGlyph::Print:  // a printer with its sheet
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.setBrush(accent);
      // The order matters: the body hides the lower edge of the sheet, and the white rectangle
      // after it covers part of the body.
      p.drawRect(QRectF(1.5, 6.5, 13, 6));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 10.5, 7, 4));
      break;
    case ToolGlyph::Preview:  // a page under a lens
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 1.5, 9, 12));
      // Without a brush the page stays visible through the lens drawn over it.
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(accent, 2.0));
      p.drawEllipse(QPointF(9.5, 8.5), 3.5, 3.5);
      p.drawLine(QPointF(12, 11), QPointF(15, 14.5));
      break;
    case ToolGlyph::Spreadsheet:  // a green sheet with cells
      p.setBrush(accent);
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setPen(QPen(Qt::white, 1.0));
      for (double x : {5.5, 9.5}) p.drawLine(QPointF(x, 2), QPointF(x, 14));
      for (double y : {5.5, 9.5}) p.drawLine(QPointF(2, y), QPointF(14, y));
      break;
    case ToolGlyph::Reports:  // a list of reports
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2.5, 1.5, 11, 13));
      p.setPen(QPen(accent, 1.0));
      for (double y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
      break;
    case ToolGlyph::Query:  // a funnel
      p.setBrush(accent);
      p.drawPolygon(QPolygonF({QPointF(1.5, 2.5), QPointF(14.5, 2.5), QPointF(9.5, 8.5),
                               QPointF(9.5, 14.5), QPointF(6.5, 12.5), QPointF(6.5, 8.5)}));
      break;
    case ToolGlyph::History:  // a clock
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setPen(QPen(accent, 1.5));
      p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
      p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
      break;
  }
}

QColor AccentOf(ToolGlyph glyph) {
  switch (glyph) {
    case ToolGlyph::Spreadsheet:
      return QColor(0x1D, 0x6F, 0x42);
    case ToolGlyph::Print:
      return QColor(0x60, 0x60, 0x60);
    default:
      return QColor(0x1F, 0x4E, 0x9A);
  }
}

}  // namespace

std::vector<unsigned char> DrawToolGlyph(ToolGlyph glyph) {
  return DrawTwoStateGlyph([glyph](QPainter& painter, bool enabled) {
    if (enabled)
      Draw(painter, glyph, QColor(0x30, 0x30, 0x30), AccentOf(glyph));
    else
      Draw(painter, glyph, QColor(0xA0, 0xA0, 0xA0), QColor(0xB8, 0xB8, 0xB8));
  });
}
