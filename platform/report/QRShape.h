#pragma once
// TQRShape: a line or a rectangle on a band of a form-based report. A horizontal line runs
// across the middle of its frame, a vertical line down the middle; Pen.Width is in screen
// pixels (96 per inch), as the forms store it.
// Ownership: owned by the form, placed on a band (TQRPrintable).
// Thread rule: user-interface thread only.

#include "platform/report/QRPrintable.h"
#include "platform/report/ReportExport.h"

enum class TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine };

struct TQRPen {
  int Width = 1;
  TColor Color = clBlack;
};

class YREPORT_EXPORT TQRShape : public TQRPrintable {
 public:
  explicit TQRShape(TComponent* owner);

  TQRShapeType Shape = TQRShapeType::qrsRectangle;
  TQRPen Pen;
  TColor BrushColor = clWhite;  // the rectangle's fill

  // Pen.Width in millimetres.
  double penWidthMillimetres() const noexcept;

 protected:
  void describe(ReportObject& object, const TQuickRep& report) const override;
};
