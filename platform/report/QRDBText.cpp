/*
 * Describes a dataset field to the engine as text, with AutoStretch choosing between
 * ReportStretch::Actual and no stretching.
 */
#include "platform/report/QRDBText.h"

TQRDBText::TQRDBText(TComponent* owner) : TQRDBPrintable(owner) {}

void TQRDBText::describe(ReportObject& object, const TQuickRep&) const {
  object.kind = ReportObjectKind::Text;
  describeField(object);
  object.autoWidth = AutoSize;
  object.wordWrap = WordWrap;
  object.stretch = AutoStretch ? ReportStretch::Actual : ReportStretch::None;
}
