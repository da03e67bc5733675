/*
 * Makes font records and captioned labels for the report forms; AddPart names, frames and places a
 * label before its caption is set.
 */
#include "module/reports/ReportFormParts.h"

#include "platform/report/QRLabel.h"

ReportFont PartFont(const char* family, double points, bool bold, bool italic) {
  ReportFont font;
  font.family = family;
  font.points = points;
  font.bold = bold;
  font.italic = italic;
  return font;
}

TQRLabel* AddLabel(TComponent* form, TQRBand* band, const char16_t* name, const char16_t* caption,
                   double left, double top, double width, double height,
                   std::optional<ReportFont> font) {
  // `font` is moved from here, so it must not be read afterwards.
  auto* label = AddPart<TQRLabel>(form, band, name, left, top, width, height, std::move(font));
  label->Caption = UnicodeString(caption);
  return label;
}
