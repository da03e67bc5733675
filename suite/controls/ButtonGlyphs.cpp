/*
 * Draws the notes and calendar pictures and keeps them for the life of the process. Each accessor
 * runs its drawing function through DrawTwoStateGlyph on the first call only; later calls return a
 * reference to the same static bytes.
 */
#include "suite/controls/ButtonGlyphs.h"

#include <QPainter>

#include "suite/controls/TwoStateGlyph.h"

namespace {

QColor Ink(bool enabled) { return enabled ? QColor(0x30, 0x30, 0x30) : QColor(0xA0, 0xA0, 0xA0); }
QColor Accent(bool enabled) {
  return enabled ? QColor(0x1F, 0x4E, 0x9A) : QColor(0xB8, 0xB8, 0xB8);
}

void DrawNote(QPainter& p, bool enabled) {
  p.setPen(QPen(Ink(enabled), 1.0));
  p.setBrush(enabled ? QColor(0xFF, 0xF2, 0xA8) : QColor(0xF0, 0xF0, 0xF0));
  // The slanted edge from (10.5, 1.5) to (13.5, 4.5) forms the folded corner.
  p.drawPolygon(QPolygonF({QPointF(2.5, 1.5), QPointF(10.5, 1.5), QPointF(13.5, 4.5),
                           QPointF(13.5, 14.5), QPointF(2.5, 14.5)}));
  p.setPen(QPen(Accent(enabled), 1.0));
  for (double y : {6.5, 9.5, 12.5}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void DrawCalendar(QPainter& p, bool enabled) {
  p.setPen(QPen(Ink(enabled), 1.0));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1.5, 2.5, 13, 12));
  p.setBrush(enabled ? QColor(0xC2, 0x41, 0x1D) : QColor(0xB8, 0xB8, 0xB8));
  p.drawRect(QRectF(1.5, 2.5, 13, 3));
  p.setPen(Qt::NoPen);
  p.setBrush(Accent(enabled));
  // Cells step by 3 across and 2.5 down, so the last one spans 12 to 14 by 12 to 13.5 and stays
  // inside the leaf, whose edges are at 14.5.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      p.drawRect(QRectF(3 + column * 3, 7 + row * 2.5, 2, 1.5));
}

}  // namespace

const std::vector<unsigned char>& NotesGlyph() {
  static const std::vector<unsigned char> glyph = DrawTwoStateGlyph(DrawNote);
  return glyph;
}

const std::vector<unsigned char>& CalendarGlyph() {
  static const std::vector<unsigned char> glyph = DrawTwoStateGlyph(DrawCalendar);
  return glyph;
}
