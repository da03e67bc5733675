/*
 * Turns a form's band component into the engine's ReportBand and keeps the links between a band,
 * its report, its printables and its child band in step. The links are plain borrowed pointers
 * held on both sides, so a change on one side must be matched on the other. toBand changes nothing
 * in the band: it copies the settings, asks each printable for its object and refers to the
 * dataset and child band by name.
 */
#include "platform/report/QRBand.h"

#include <algorithm>

#include "platform/db/TDataSet.h"
#include "platform/report/QRChildBand.h"
#include "platform/report/QRPrintable.h"
#include "platform/report/QuickRep.h"

namespace {

ReportBandKind kindOf(TQRBandType type) {
  switch (type) {
    case TQRBandType::rbTitle:
      return ReportBandKind::Title;
    case TQRBandType::rbPageHeader:
      return ReportBandKind::PageHeader;
    case TQRBandType::rbColumnHeader:
      return ReportBandKind::ColumnHeader;
    case TQRBandType::rbDetail:
      return ReportBandKind::Detail;
    case TQRBandType::rbSummary:
      return ReportBandKind::Summary;
    case TQRBandType::rbGroupFooter:
      return ReportBandKind::GroupFooter;
    case TQRBandType::rbPageFooter:
      return ReportBandKind::PageFooter;
    case TQRBandType::rbChild:
      return ReportBandKind::Child;
  }
  return ReportBandKind::Detail;
}

}  // namespace

TQRBand::TQRBand(TComponent* owner) : TComponent(owner) {}

TQRBand::~TQRBand() {
  // Writes the back pointers directly, so printables_ does not change while the loop walks it.
  for (TQRPrintable* printable : printables_) printable->parentBand_ = nullptr;
  if (childBand_) childBand_->parentBand_ = nullptr;
  setReport(nullptr);
}

void TQRBand::setReport(TQuickRep* report) {
  if (report == report_) return;
  // Leaves the old report's list before joining the new one; null joins none, which is how the
  // destructor unlinks the band.
  if (report_) report_->removeBand(this);
  report_ = report;
  if (report_) report_->addBand(this);
}

void TQRBand::addPrintable(TQRPrintable* printable) { printables_.push_back(printable); }

void TQRBand::removePrintable(TQRPrintable* printable) noexcept {
  printables_.erase(std::remove(printables_.begin(), printables_.end(), printable),
                    printables_.end());
}

ReportBand TQRBand::toBand(const TQuickRep& report) const {
  ReportBand band;
  band.name = Name().toUtf8();
  band.kind = kindOf(BandType);
  band.height = Height;
  band.fill = Color;
  band.frame = Frame;
  // Only a detail band carries a dataset. The engine receives it by name, so an unnamed one is
  // refused here, before any object is converted.
  if (BandType == TQRBandType::rbDetail && report.DataSet()) {
    if (report.DataSet()->Name().isEmpty()) {
      throw Exception(UnicodeString::fromUtf8("El conjunto de datos del informe " +
                                              report.Name().toUtf8() + " no tiene nombre"));
    }
    band.dataSet = report.DataSet()->Name().toUtf8();
  }
  if (childBand_) band.child = childBand_->Name().toUtf8();
  for (const TQRPrintable* printable : printables_) {
    band.objects.push_back(printable->toObject(report));
  }
  return band;
}
