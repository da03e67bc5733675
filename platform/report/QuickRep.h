#pragma once
// TQuickRep: a banded report of a report form, as components. Its bands (TQRBand) carry
// printable components (labels, data texts, system data, shapes, images); toTemplate
// turns all of it into the engine's layout (ReportTemplate.h) and Prepare builds it with
// the datasets it names (ReportBuilder.h). Components without a font of their own print in
// the report's Font.
// Ownership: the report, its bands and their components are owned by the form (their
// TComponent owner); the report lists its bands and a band its components, and each side
// leaves the other's list when freed. DataSet is borrowed: the report asks to be told when
// it goes away and then prints without one.
// Thread rule: user-interface thread only.

#include <functional>
#include <vector>

#include "platform/report/PreparedReport.h"
#include "platform/report/QuickRepPage.h"
#include "platform/report/QuickRepPreviewSettings.h"
#include "platform/report/QuickRepPrinterSettings.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/rtl/Component.h"

class TDataSet;
class TQRBand;

class YREPORT_EXPORT TQuickRep : public TComponent {
 public:
  using BeforePrintEvent = std::function<void(TComponent* sender, bool& printReport)>;

  explicit TQuickRep(TComponent* owner);
  ~TQuickRep() override;

  // The dataset walked by the detail bands; borrowed, null for none (the detail band
  // then prints once). Cleared when the dataset goes away.
  TDataSet* DataSet() const noexcept { return dataSet_; }
  void setDataSet(TDataSet* dataSet);

  // The bands, in the order they were given this report.
  const std::vector<TQRBand*>& Bands() const noexcept { return bands_; }

  TQRPage Page;
  TQRPrinterSettings PrinterSettings;
  TQRPreviewSettings PreviewSettings;
  ReportFont Font;              // Arial 10 regular
  bool FirstPageHeader = true;  // the page header prints on the first page too
  bool LastPageFooter = true;   // the page footer prints on the last page too
  bool PrintIfEmpty = false;    // false: no page at all when the dataset has no records
  UnicodeString ReportTitle;    // what the report-title system data prints

  // Asked before the report is built; setting `printReport` false cancels the build.
  BeforePrintEvent OnBeforePrint;

  // The engine's layout of this report: named after the report, bands in their order.
  // Datasets are named by their component Name. Throws Exception when a dataset it names
  // has no Name.
  ReportTemplate toTemplate() const;

  // Asks OnBeforePrint, then builds the layout with the report's dataset and those of its
  // data-aware components, each under its Name. A cancelled build gives no pages. Throws
  // Exception from the engine (unknown field, a closed dataset, two datasets of one name).
  // Requires: a QGuiApplication (texts are measured with its fonts).
  PreparedReport Prepare();

 protected:
  void Notification(TComponent* component, bool removing) override;

 private:
  friend class TQRBand;
  void addBand(TQRBand* band);
  void removeBand(TQRBand* band) noexcept;

  TDataSet* dataSet_ = nullptr;
  std::vector<TQRBand*> bands_;
};
