/*
 * Ties a printable to a borrowed dataset and names that dataset and its field on the engine's
 * object.
 */
#include "platform/report/QRDBPrintable.h"

#include "platform/db/TDataSet.h"

TQRDBPrintable::TQRDBPrintable(TComponent* owner) : TQRPrintable(owner) {}

TQRDBPrintable::~TQRDBPrintable() { setDataSet(nullptr); }

void TQRDBPrintable::setDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->RemoveFreeNotification(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->FreeNotification(this);
}

void TQRDBPrintable::Notification(TComponent* component, bool removing) {
  TQRPrintable::Notification(component, removing);
  // The dataset is already going away here, so the pointer is just dropped, without
  // RemoveFreeNotification.
  if (removing && component == dataSet_) dataSet_ = nullptr;
}

void TQRDBPrintable::describeField(ReportObject& object) const {
  if (!dataSet_ || DataField.isEmpty()) return;
  // The object refers to its dataset by name alone, the same name TQuickRep::Prepare registers it
  // under, so a nameless one could not be found.
  if (dataSet_->Name().isEmpty()) {
    throw Exception(
        UnicodeString::fromUtf8("El conjunto de datos de " + Name().toUtf8() + " no tiene nombre"));
  }
  object.dataSet = dataSet_->Name().toUtf8();
  object.dataField = DataField.toUtf8();
}
