#pragma once
// TQRBand: one band of a form-based report (TQuickRep): its kind, its height in
// millimetres, its frame, the printable components placed on it and the child band that
// prints right after it. toBand gives the engine's band (ReportTemplate.h).
// Ownership: owned by the form; borrowed by its report (setReport), by its components
// (TQRPrintable::setParentBand) and by its child band. Freeing any of them unlinks it.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/rtl/Component.h"

class TQuickRep;
class TQRPrintable;
class TQRChildBand;

enum class TQRBandType {
  rbTitle,
  rbPageHeader,
  rbColumnHeader,
  rbDetail,
  rbSummary,
  rbGroupFooter,
  rbPageFooter,
  rbChild,
};

class YREPORT_EXPORT TQRBand : public TComponent {
 public:
  explicit TQRBand(TComponent* owner);
  ~TQRBand() override;

  // The report this band belongs to; borrowed, null for none. Joins its list of bands.
  TQuickRep* Report() const noexcept { return report_; }
  void setReport(TQuickRep* report);

  // The components placed on this band, in the order they were placed.
  const std::vector<TQRPrintable*>& Printables() const noexcept { return printables_; }

  // The band printed right after this one; borrowed, null for none. Set through
  // TQRChildBand::setParentBand.
  TQRChildBand* ChildBand() const noexcept { return childBand_; }
  bool HasChild() const noexcept { return childBand_ != nullptr; }

  TQRBandType BandType = TQRBandType::rbDetail;
  double Height = 0;  // millimetres
  ReportFrame Frame;  // none drawn by default
  TColor Color = clNoFill;

  // The engine's band, with its components in `report`'s font where they have none.
  // A detail band walks `report`'s dataset, under its Name.
  ReportBand toBand(const TQuickRep& report) const;

 private:
  friend class TQRPrintable;
  friend class TQRChildBand;
  friend class TQuickRep;
  void addPrintable(TQRPrintable* printable);
  void removePrintable(TQRPrintable* printable) noexcept;

  TQuickRep* report_ = nullptr;
  TQRChildBand* childBand_ = nullptr;
  std::vector<TQRPrintable*> printables_;
};
