/*
 * Describes a fixed caption to the engine, passed through literalText so that brackets in it are
 * not evaluated.
 */
#include "platform/report/QRLabel.h"

TQRLabel::TQRLabel(TComponent* owner) : TQRPrintable(owner) {}

void TQRLabel::describe(ReportObject& object, const TQuickRep&) const {
  object.kind = ReportObjectKind::Text;
  object.text = literalText(Caption);
  object.autoWidth = AutoSize;
  object.wordWrap = WordWrap;
}
