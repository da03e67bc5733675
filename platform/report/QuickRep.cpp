/*
 * Turns a form's report component into a built report. Prepare calls OnBeforePrint, has toTemplate
 * convert the page and bands into the engine's layout, gathers the datasets the layout names, and
 * gives both to BuildReport. The bands and the dataset are borrowed, so the links to them are
 * undone when either side goes away.
 */
#include "platform/report/QuickRep.h"

#include <algorithm>

#include "platform/db/TDataSet.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRDBPrintable.h"
#include "platform/report/ReportBuilder.h"

namespace {

ReportPage pageOf(const TQRPage& page) {
  ReportPage result;
  const bool landscape = page.Orientation == TQROrientation::poLandscape;
  // Width and Length describe the upright sheet and are swapped for landscape: 210 by 297 becomes
  // 297 wide and 210 high. The margins are not turned with them.
  result.width = landscape ? page.Length : page.Width;
  result.height = landscape ? page.Width : page.Length;
  result.marginLeft = page.LeftMargin;
  result.marginTop = page.TopMargin;
  result.marginRight = page.RightMargin;
  result.marginBottom = page.BottomMargin;
  result.landscape = landscape;
  result.paperCode = page.PaperSize == TQRPaperSize::Letter  ? 1
                     : page.PaperSize == TQRPaperSize::Legal ? 5
                     : page.PaperSize == TQRPaperSize::A4    ? 9
                                                             : 256;
  return result;
}

// Adds `dataSet` under its Name; the same dataset twice is one input.
void addInput(ReportInputs& inputs, TDataSet* dataSet) {
  if (!dataSet) return;
  const std::string name = dataSet->Name().toUtf8();
  // emplace leaves an existing entry alone and returns it, so comparing pointers tells the same
  // dataset used again from a different one with the same name. The second case throws, because
  // the layout finds datasets by name only.
  auto [it, added] = inputs.dataSets.emplace(name, dataSet);
  if (!added && it->second != dataSet) {
    throw Exception(
        UnicodeString::fromUtf8("Dos conjuntos de datos del informe se llaman " + name));
  }
}

}  // namespace

TQuickRep::TQuickRep(TComponent* owner) : TComponent(owner) {}

TQuickRep::~TQuickRep() {
  setDataSet(nullptr);
  // The bands are not freed, only made to forget the report. Setting report_ directly leaves
  // bands_ unchanged while the loop walks it.
  for (TQRBand* band : bands_) band->report_ = nullptr;
}

void TQuickRep::setDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->RemoveFreeNotification(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->FreeNotification(this);
}

void TQuickRep::Notification(TComponent* component, bool removing) {
  TComponent::Notification(component, removing);
  if (removing && component == dataSet_) dataSet_ = nullptr;
}

void TQuickRep::addBand(TQRBand* band) { bands_.push_back(band); }

void TQuickRep::removeBand(TQRBand* band) noexcept {
  // Does nothing when the band is not in the list; the others keep their order.
  bands_.erase(std::remove(bands_.begin(), bands_.end(), band), bands_.end());
}

ReportTemplate TQuickRep::toTemplate() const {
  ReportTemplate layout;
  layout.name = Name().toUtf8();
  layout.page = pageOf(Page);
  layout.printIfEmpty = PrintIfEmpty;
  layout.pageHeaderOnFirst = FirstPageHeader;
  layout.pageFooterOnLast = LastPageFooter;
  layout.title = ReportTitle.toUtf8();
  // Bands go to the engine in the order they were added. The call passes on the exception
  // describeField throws for a nameless dataset.
  for (const TQRBand* band : bands_) layout.bands.push_back(band->toBand(*this));
  return layout;
}

PreparedReport TQuickRep::Prepare() {
  bool printReport = true;
  // Runs before the template is made, so changes the handler makes to the report still take
  // effect. The handler cancels by setting printReport to false.
  if (OnBeforePrint) OnBeforePrint(this, printReport);
  const ReportTemplate layout = toTemplate();
  if (!printReport) {
    // A cancelled report still carries its name and page size, which is why the layout is made
    // before this test.
    PreparedReport nothing;
    nothing.name = layout.name;
    nothing.page = layout.page;
    return nothing;
  }
  ReportInputs inputs;
  // Covers the report's own dataset and those of the printables on its bands; addInput skips null
  // and accepts one shared by several components.
  addInput(inputs, dataSet_);
  for (const TQRBand* band : bands_) {
    for (TQRPrintable* printable : band->Printables()) {
      if (auto* data = dynamic_cast<TQRDBPrintable*>(printable)) addInput(inputs, data->DataSet());
    }
  }
  return BuildReport(layout, inputs);
}
