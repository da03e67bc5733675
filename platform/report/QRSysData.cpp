/*
 * Describes an engine value as text: page number, date, time and count become bracketed
 * expressions for the engine to work out, while the title is fixed when the template is made.
 */
#include "platform/report/QRSysData.h"

#include "platform/report/QRBand.h"
#include "platform/report/QuickRep.h"

namespace {

// First means first in the order of Bands(), whatever the bands' positions.
std::string firstDetailBand(const TQuickRep& report) {
  for (const TQRBand* band : report.Bands()) {
    if (band->BandType == TQRBandType::rbDetail) return band->Name().toUtf8();
  }
  return {};
}

}  // namespace

TQRSysData::TQRSysData(TComponent* owner) : TQRPrintable(owner) {}

void TQRSysData::describe(ReportObject& object, const TQuickRep& report) const {
  object.kind = ReportObjectKind::Text;
  object.autoWidth = AutoSize;
  switch (Data) {
    case TQRSysDataType::qrsReportTitle:
      // literalText keeps brackets in the title from being taken for an expression.
      object.text = literalText(report.ReportTitle);
      break;
    case TQRSysDataType::qrsPageNumber:
      object.text = "[PAGE#]";
      break;
    case TQRSysDataType::qrsDate:
      object.text = "[DATE]";
      break;
    case TQRSysDataType::qrsTime:
      object.text = "[TIME]";
      break;
    case TQRSysDataType::qrsDetailCount: {
      const std::string band = firstDetailBand(report);
      // The count refers to the band by name: a band called Detail1 gives [COUNT(Detail1)].
      object.text = band.empty() ? "0" : "[COUNT(" + band + ")]";
      break;
    }
  }
}
