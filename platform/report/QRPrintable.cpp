/*
 * Gives the engine's object the properties band components share and keeps the link to the band in
 * step with the band's list.
 */
#include "platform/report/QRPrintable.h"

#include "platform/report/QRBand.h"
#include "platform/report/QuickRep.h"

TQRPrintable::TQRPrintable(TComponent* owner) : TComponent(owner) {}

TQRPrintable::~TQRPrintable() { setParentBand(nullptr); }

void TQRPrintable::setParentBand(TQRBand* band) {
  if (band == parentBand_) return;
  // Leaving the old band before joining the new one keeps the component in one list at a time; the
  // destructor passes null to leave the last.
  if (parentBand_) parentBand_->removePrintable(this);
  parentBand_ = band;
  if (parentBand_) parentBand_->addPrintable(this);
}

void TQRPrintable::setBounds(double left, double top, double width, double height) noexcept {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

ReportObject TQRPrintable::toObject(const TQuickRep& report) const {
  ReportObject object;
  object.name = Name().toUtf8();
  object.left = Left;
  object.top = Top;
  object.width = Width;
  object.height = Height;
  object.font = Font.value_or(report.Font);
  object.hAlign = Alignment;
  object.fill = Transparent ? clNoFill : Color;
  object.frame = Frame;
  // Runs last, so a kind can replace the shared values, as TQRShape does with the position, fill
  // and frame.
  describe(object, report);
  return object;
}

// Text without brackets is returned unchanged, quotes included. Otherwise it is quoted and its
// quotes doubled: it's [x] becomes ['it''s [x]'].
std::string TQRPrintable::literalText(const UnicodeString& text) {
  std::string utf8 = text.toUtf8();
  if (utf8.find_first_of("[]") == std::string::npos) return utf8;
  // A quoted string inside brackets prints as it is, brackets and all.
  std::string quoted = "['";
  for (char c : utf8) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "']";
}
