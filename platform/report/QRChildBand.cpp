/*
 * Keeps the two links between a band and its child in step; setParentBand changes both.
 */
#include "platform/report/QRChildBand.h"

TQRChildBand::TQRChildBand(TComponent* owner) : TQRBand(owner) { BandType = TQRBandType::rbChild; }

TQRChildBand::~TQRChildBand() { setParentBand(nullptr); }

void TQRChildBand::setParentBand(TQRBand* parent) {
  if (parent == parentBand_) return;
  if (parentBand_) parentBand_->childBand_ = nullptr;
  parentBand_ = parent;
  if (!parentBand_) return;
  // A band has one child, so the earlier one loses its parent before this one takes the place.
  if (parentBand_->childBand_) parentBand_->childBand_->parentBand_ = nullptr;
  parentBand_->childBand_ = this;
}
