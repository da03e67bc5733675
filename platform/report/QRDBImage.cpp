/*
 * Describes a dataset picture to the engine, leaving the source dataset and field to
 * describeField.
 */
#include "platform/report/QRDBImage.h"

TQRDBImage::TQRDBImage(TComponent* owner) : TQRDBPrintable(owner) {}

void TQRDBImage::describe(ReportObject& object, const TQuickRep&) const {
  object.kind = ReportObjectKind::Picture;
  describeField(object);
  object.centerPicture = Center;
}
