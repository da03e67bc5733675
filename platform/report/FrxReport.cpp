// TfrxReport: a template built with its datasets and variables, then previewed, printed or
// handed to an export filter.

#include "platform/report/FrxReport.h"

#include <algorithm>
#include <iterator>

#include "platform/db/TDataSet.h"
#include "platform/report/ReportBuilder.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTemplateFile.h"

TfrxReport::TfrxReport(TComponent* owner) : TComponent(owner) {}

TfrxReport::~TfrxReport() = default;

void TfrxReport::LoadFromFile(const std::string& path) { template_ = LoadReportTemplate(path); }

void TfrxReport::setTemplate(ReportTemplate layout) { template_ = std::move(layout); }

void TfrxReport::addDataSet(TfrxDBDataset* dataSet) {
  // Null and repeats are ignored, so dataSets_ holds each wrapper once and the loops in
  // PrepareReport can dereference without a check.
  if (!dataSet || std::ranges::find(dataSets_, dataSet) != dataSets_.end()) return;
  dataSets_.push_back(dataSet);
  dataSet->FreeNotification(this);
}

void TfrxReport::setPdfExport(TfrxPDFExport* filter) {
  pdfExport_ = filter;
  if (filter) filter->FreeNotification(this);
}

void TfrxReport::setJpegExport(TfrxJPEGExport* filter) {
  jpegExport_ = filter;
  if (filter) filter->FreeNotification(this);
}

bool TfrxReport::PrepareReport(bool clearLast) {
  ReportInputs inputs;
  for (const TfrxDBDataset* wrapper : dataSets_) {
    if (wrapper->DataSet()) inputs.dataSets[wrapper->UserName().toUtf8()] = wrapper->DataSet();
  }
  inputs.getValue = OnGetValue;
  PreparedReport built;
  if (const std::optional<ReportPage> chosen = ChosenReportPage()) {
    ReportTemplate onChosenPage = template_;
    onChosenPage.page = *chosen;
    built = BuildReport(onChosenPage, inputs);
  } else {
    built = BuildReport(template_, inputs);
  }
  for (const TfrxDBDataset* wrapper : dataSets_) {
    if (wrapper->CloseDataSource() && wrapper->DataSet()) wrapper->DataSet()->Close();
  }
  if (clearLast || prepared_.pages.empty()) {
    prepared_ = std::move(built);
  } else {
    std::ranges::move(built.pages, std::back_inserter(prepared_.pages));
  }
  return !prepared_.pages.empty();
}

void TfrxReport::ShowReport(bool clearLast) {
  PrepareReport(clearLast);
  if (previewOverride) {
    previewOverride(prepared_);
    return;
  }
  ReportPreviewOptions options;
  options.zoomPercent = PreviewZoomPercent;
  options.allowPdf = pdfExport_ != nullptr;
  options.allowJpeg = jpegExport_ != nullptr;
  options.rebuild = [this] {
    PrepareReport(true);
    return prepared_;
  };
  ShowReportPreview(prepared_, options);
}

bool TfrxReport::Print() {
  // Clears the earlier build, so pages gathered by ShowReport(false) are not printed again.
  if (!PrepareReport(true)) return false;
  if (printOverride) {
    printOverride(prepared_);
  } else {
    PrintReportOnDefaultPrinter(prepared_);
  }
  return true;
}

void TfrxReport::Notification(TComponent* component, bool removing) {
  TComponent::Notification(component, removing);
  if (!removing) return;
  // The component is compared by address only, so one the report does not hold changes nothing.
  std::erase(dataSets_, component);
  if (component == pdfExport_) pdfExport_ = nullptr;
  if (component == jpegExport_) jpegExport_ = nullptr;
}
