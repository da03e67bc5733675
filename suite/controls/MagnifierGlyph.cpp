/*
 * Paints the look-up button's magnifier through DrawTwoStateGlyph, with one shape and a pair of
 * colours per state.
 */
#include "suite/controls/MagnifierGlyph.h"

#include <QPainter>

#include "suite/controls/TwoStateGlyph.h"

namespace {

void DrawMagnifier(QPainter& painter, int left, const QColor& lens, const QColor& handle) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(handle, 3.0, Qt::SolidLine, Qt::RoundCap));
  // The handle starts at the lens's rim and is drawn first, so the ring covers its rounded inner
  // end.
  painter.drawLine(QPointF(left + 10.0, 10.0), QPointF(left + 14.5, 14.5));
  painter.setPen(QPen(lens, 2.0));
  // An alpha of 48 out of 255 gives the glass a faint tint of the ring's colour.
  painter.setBrush(QColor(lens.red(), lens.green(), lens.blue(), 48));
  painter.drawEllipse(QPointF(left + 6.5, 6.5), 5.0, 5.0);
}

}  // namespace

std::vector<unsigned char> DrawMagnifierGlyph() {
  return DrawTwoStateGlyph([](QPainter& painter, bool enabled) {
    if (enabled)
      DrawMagnifier(painter, 0, QColor(0x1F, 0x4E, 0x9A), QColor(0x7A, 0x4A, 0x1E));
    else
      DrawMagnifier(painter, 0, QColor(0x9A, 0x9A, 0x9A), QColor(0xB4, 0xB4, 0xB4));
  });
}
