/*
 * Describes a line or rectangle to the engine, overwriting some of the values toObject has already
 * set.
 */
#include "platform/report/QRShape.h"

TQRShape::TQRShape(TComponent* owner) : TQRPrintable(owner) {}

// At 96 pixels to 25.4 mm, a pen of 1 is about 0.26 mm.
double TQRShape::penWidthMillimetres() const noexcept { return Pen.Width * 25.4 / 96.0; }

void TQRShape::describe(ReportObject& object, const TQuickRep&) const {
  object.penWidth = penWidthMillimetres();
  object.penColor = Pen.Color;
  switch (Shape) {
    case TQRShapeType::qrsHorLine:
      object.kind = ReportObjectKind::Line;
      // The line is centred in its frame and flattened: Top 10 and Height 4 give top 12 and height
      // 0.
      object.top = Top + Height / 2;
      object.height = 0;
      object.fill = clNoFill;
      break;
    case TQRShapeType::qrsVertLine:
      object.kind = ReportObjectKind::Line;
      object.left = Left + Width / 2;
      object.width = 0;
      object.fill = clNoFill;
      break;
    case TQRShapeType::qrsRectangle:
      object.kind = ReportObjectKind::Shape;
      // BrushColor replaces the fill taken from Color and Transparent, which therefore have no
      // effect on a rectangle.
      object.fill = BrushColor;
      object.frame = ReportFrame{true, true, true, true, object.penWidth, Pen.Color};
      break;
  }
}
