#pragma once
// TQRChildBand: a band that prints right after its parent band, whatever kind that is.
// Without a parent band it is left to the engine, which prints it nowhere.
// Ownership: owned by the form; the parent band is borrowed, and freeing either unlinks
// the other.
// Thread rule: user-interface thread only.

#include "platform/report/QRBand.h"
#include "platform/report/ReportExport.h"

class YREPORT_EXPORT TQRChildBand : public TQRBand {
 public:
  explicit TQRChildBand(TComponent* owner);
  ~TQRChildBand() override;

  // The band this one follows; null for none. Replaces that band's earlier child.
  TQRBand* ParentBand() const noexcept { return parentBand_; }
  void setParentBand(TQRBand* parent);

 private:
  friend class TQRBand;
  TQRBand* parentBand_ = nullptr;
};
