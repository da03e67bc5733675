/*
 * Drives one build: it sets up the context and the pager, walks the datasets of the data bands,
 * and then prints the closing bands. The pager reads whichever record is current, so each print
 * call must come before the dataset moves on.
 */
#include "platform/report/ReportBuilder.h"

#include <algorithm>

#include "platform/db/TDataSet.h"
#include "platform/report/ReportBuildContext.h"
#include "platform/report/ReportBuildPager.h"
#include "platform/report/ReportTextMeasure.h"

namespace {

bool isDataBand(const ReportBand& band) {
  return band.kind == ReportBandKind::MasterData || band.kind == ReportBandKind::Detail;
}

// True when the template walks datasets and every one of them is empty.
bool nothingToPrint(const ReportTemplate& layout, const ReportBuildContext& context) {
  // Stays false when no data band names a dataset, so a report of fixed bands still prints.
  bool walks = false;
  for (const ReportBand& band : layout.bands) {
    if (!isDataBand(band) || band.dataSet.empty()) continue;
    if (!context.dataSet(band.dataSet).IsEmpty()) return false;
    walks = true;
  }
  return walks;
}

}  // namespace

PreparedReport BuildReport(const ReportTemplate& layout, const ReportInputs& inputs) {
  ReportTextMeasure measure;
  ReportBuildContext context(layout, inputs);
  PreparedReport report;
  report.name = layout.name;
  report.page = layout.page;
  // Returns before begin, leaving the name and paper set but no pages, not even headers.
  if (!layout.printIfEmpty && nothingToPrint(layout, context)) return report;

  ReportBuildPager pager(layout, context, measure, report);
  pager.begin();
  for (const ReportBand& band : layout.bands) {
    if (!isDataBand(band)) continue;
    if (band.dataSet.empty()) {  // a data band without a dataset prints once
      pager.print(band);
      continue;
    }
    TDataSet& records = context.dataSet(band.dataSet);
    // Each data band makes its own full pass, in template order; two bands on one dataset walk it
    // twice.
    for (records.First(); !records.Eof(); records.Next()) pager.print(band);
  }
  for (const ReportBand& band : layout.bands) {
    if (band.kind == ReportBandKind::Summary || band.kind == ReportBandKind::GroupFooter) {
      pager.print(band);
    }
  }
  pager.end();
  return report;
}
