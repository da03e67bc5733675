/*
 * Lays out the plan report on top of the master report form and ties it to the plan dataset. The
 * base constructor has already built the inherited parts when this constructor changes them, adds
 * the detail parts and extra bands, and registers the binding by name. FormCreate runs later,
 * through the OnCreate event the base sets, to look the dataset up again and set the titles.
 */
#include "module/reports/RptNmPledu.h"

#include "module/reports/ReportFormParts.h"
#include "platform/db/TDataSet.h"
#include "platform/report/QRChildBand.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRSysData.h"
#include "platform/report/QuickRep.h"

namespace {

// The binding and the lookup in FormCreate share this path, so it must follow a rename of the data
// module or of its dataset.
constexpr const char16_t* kPlans = u"DtmNmPledu.QrzUvAraru";

}  // namespace

TRptNmPledu::TRptNmPledu(TComponent* owner)
    : TRptReporteMaestro(owner, UnicodeString(u"RptNmPledu")) {
  changeInheritedParts();
  // Must come before the binding below: bindPlans goes through the text pointers that are set
  // here.
  createDetailParts();
  createAddedBands();
  // As designed, the report and the detail's data texts read the data module's plans.
  BindReference(this, UnicodeString(kPlans),
                [this](TComponent* plans) { bindPlans(dynamic_cast<TDataSet*>(plans)); });
}

TRptNmPledu::~TRptNmPledu() = default;

void TRptNmPledu::FormCreate(TComponent* sender) {
  // Renews the report's own dataset only; the data texts rely on the binding. A null or a
  // component that is no TDataSet makes the cast give null.
  QCKReporte->setDataSet(dynamic_cast<TDataSet*>(FindGlobalComponent(UnicodeString(kPlans))));
  TRptReporteMaestro::FormCreate(sender);
  // Set after the master's handler, so these titles outlast anything it may come to set.
  QCKReporte->ReportTitle = UnicodeString(u"NOMINA - Plan Educacional");
  QRLblDescripcion->Caption = UnicodeString(u"Plan Educacional");
}

// A component of the right name but another type reaches this as null, through the cast in the
// constructor, and so clears the dataset just as a missing one does.
void TRptNmPledu::bindPlans(TDataSet* plans) {
  QCKReporte->setDataSet(plans);
  for (TQRDBText* text :
       {QRDBText1, QRDBText2, QRDBText3, QRDBText4, QRDBText5, QRDBText6, QRDBText7, QRDBText8,
        QRDBText9, QRDBText10, QRDBText11, QRDBText12, QRDBText13}) {
    text->setDataSet(plans);
  }
}

void TRptNmPledu::changeInheritedParts() {
  PageHeaderBand1->Height = 24.1;
  // setBounds takes the whole frame, so the inherited Left is passed back to keep it. The frame
  // ends at 1.3 + 13.5 = 14.8, just above the report title moved to 15.3.
  QRDBTxtNOM_EMPR->setBounds(QRDBTxtNOM_EMPR->Left, 1.3, 119.9, 13.5);
  QRDBTxtNOM_EMPR->AutoSize = false;
  QRDBTxtNOM_EMPR->AutoStretch = true;
  QRLblNIT->Left = 142.6;
  QRDBTxtNIT_EMPR->Left = 150.3;
  QRSysDatReportTitle->Top = 15.3;
  QRLblDescripcion->Left = 22.0;
  QRLblDescripcion->Top = 19.8;

  ColumnHeaderBand1->Height = 9.8;
  QRShpLineaSuperior->Height = 2.1;
  QRShpLineaInferior->Top = 7.4;
  for (TQRLabel* label : {QRLblACT_USUA, QRLblACT_HORA, QRLblACT_ESTA}) {
    label->Top = 1.6;
    label->Transparent = true;
  }

  // Holds the six rows of createDetailParts: the last one starts at 37.0, is 4.5 high and ends at
  // 41.5. A row added below it needs a taller band.
  DetailBand1->Height = 44.4;
  for (TQRDBText* text : {QRDBTxtACT_USUA, QRDBTxtACT_HORA, QRDBTxtACT_ESTA}) {
    text->Transparent = true;
  }
  SmmBndResumen->Height = 7.9;
  PageFooterBand1->Height = 8.5;
}

void TRptNmPledu::createDetailParts() {
  TQRBand* band = DetailBand1;
  const ReportFont bold = PartFont("Arial", 10, true);
  const ReportFont regular = PartFont("Arial", 10);
  const ReportFont small = PartFont("Arial", 8);
  // Leaves the text without a dataset. A field added here must also join the list in bindPlans, or
  // it never gets the plans.
  auto field = [&](const char16_t* name, const char16_t* dataField, double left, double top,
                   double width, double height, const ReportFont& font) {
    auto* text = AddPart<TQRDBText>(this, band, name, left, top, width, height, font);
    text->DataField = UnicodeString(dataField);
    return text;
  };

  QRLabel1 = AddLabel(this, band, u"QRLabel1", u"Identificación: ", 4.2, 5.3, 25.1, 5.0, bold);
  QRDBText1 = field(u"QRDBText1", u"COD_EMPL", 32.0, 5.3, 19.1, 5.0, bold);
  QRLabel5 = AddLabel(this, band, u"QRLabel5", u"Nombre: ", 57.1, 5.0, 15.6, 4.5, bold);
  QRDBText5 = field(u"QRDBText5", u"DtfNmbEmpl", 78.3, 5.0, 20.9, 4.5, bold);
  QRDBText6 = field(u"QRDBText6", u"DtfApeEmpl", 123.6, 5.0, 19.8, 4.5, bold);
  // Rule under the employee row: that row's code ends at 5.3 + 5.0 = 10.3, where the rule starts,
  // and the rule ends at 11.1, before the next row at 11.6.
  QRShape7 = AddPart<TQRShape>(this, band, u"QRShape7", 0, 10.3, 195.8, 0.8);
  QRShape7->Shape = TQRShapeType::qrsHorLine;
  QRShape7->Pen.Width = 1;

  QRLabel2 = AddLabel(this, band, u"QRLabel2", u"Beneficiario: ", 4.2, 11.6, 20.1, 5.0, regular);
  QRDBText2 = field(u"QRDBText2", u"COD_BENE", 27.8, 11.6, 19.1, 5.0, regular);
  // The dash stands between code and name: the code's frame ends at 46.9, the dash takes 47.9 to
  // 51.6 and the name starts at 52.1. The two rows below follow the same pattern.
  QRLabel6 = AddLabel(this, band, u"QRLabel6", u"  - ", 47.9, 11.6, 3.7, 4.5, small);
  QRDBText7 = field(u"QRDBText7", u"DtfNomBeneficiario", 52.1, 11.9, 29.4, 4.5, regular);
  QRDBText8 = field(u"QRDBText8", u"DtfApeBeneficiario", 83.3, 11.9, 28.3, 4.5, regular);

  QRLabel3 = AddLabel(this, band, u"QRLabel3", u"Tercero: ", 4.2, 17.5, 13.8, 5.0, regular);
  QRDBText3 = field(u"QRDBText3", u"COD_TERC", 20.1, 17.5, 18.5, 5.0, regular);
  QRLabel7 = AddLabel(this, band, u"QRLabel7", u"  - ", 40.0, 17.5, 3.7, 4.5, small);
  QRDBText9 = field(u"QRDBText9", u"DtfNomTercero", 44.7, 17.5, 23.0, 4.5, regular);
  QRDBText10 = field(u"QRDBText10", u"DtfApeTercero", 70.1, 17.5, 22.0, 4.5, regular);

  QRLabel4 = AddLabel(this, band, u"QRLabel4", u"Concepto: ", 4.2, 24.3, 16.9, 5.0, regular);
  QRDBText4 = field(u"QRDBText4", u"COD_CONC", 23.5, 24.3, 19.3, 5.0, regular);
  QRLabel8 = AddLabel(this, band, u"QRLabel8", u"  - ", 43.7, 24.3, 3.7, 4.5, small);
  QRDBText11 = field(u"QRDBText11", u"DtfNomConce", 48.2, 24.3, 21.4, 4.5, regular);

  QRLabel9 = AddLabel(this, band, u"QRLabel9", u"Valor: ", 4.5, 31.0, 10.3, 4.5, regular);
  QRDBText12 = field(u"QRDBText12", u"VAL_PLAN", 17.5, 31.0, 17.7, 4.5, regular);
  QRLabel10 = AddLabel(this, band, u"QRLabel10", u"Fecha de Pago: ", 4.5, 37.0, 25.7, 4.5, regular);
  QRDBText13 = field(u"QRDBText13", u"FEC_PAGO", 31.0, 37.0, 19.1, 4.5, regular);
}

void TRptNmPledu::createAddedBands() {
  QRBand1 = AddBand(this, QCKReporte, u"QRBand1", TQRBandType::rbTitle, 0.8);

  // At 54.5 the band is taller than both borders, which end at 46.8 and 41.8.
  QRBndBase = AddBand(this, QCKReporte, u"QRBndBase", TQRBandType::rbGroupFooter, 54.5);
  // Top edge of the frame: 1.1 + 195.3 ends at 196.4, within the right border's 196.3 to 196.6.
  QRShape10 = AddPart<TQRShape>(this, QRBndBase, u"QRShape10", 1.1, 0, 195.3, 0.8);
  QRShape10->Shape = TQRShapeType::qrsHorLine;
  auto segment = [this](const char16_t* name, double left, double top, double height) {
    auto* shape = AddPart<TQRShape>(this, QRBndBase, name, left, top, 0.3, height);
    shape->Shape = TQRShapeType::qrsVertLine;
    return shape;
  };
  // The right border: one line from 0.3 to 46.8, each segment reaching the next.
  QRShape9 = segment(u"QRShape9", 196.3, 0.3, 5.3);
  // Overlaps the segment above, which ends at 0.3 + 5.3 = 5.6.
  QRShape11 = segment(u"QRShape11", 196.3, 5.0, 5.3);
  QRShape12 = segment(u"QRShape12", 196.3, 10.3, 5.3);
  QRShape13 = segment(u"QRShape13", 196.3, 15.1, 5.3);
  QRShape16 = segment(u"QRShape16", 196.3, 20.4, 5.3);
  // Higher than its neighbours so the line stays closed: 25.7 + 5.5 meets the next segment at
  // 31.2, while 5.3 would stop at 31.0.
  QRShape48 = segment(u"QRShape48", 196.3, 25.7, 5.5);
  QRShape49 = segment(u"QRShape49", 196.3, 31.2, 5.3);
  QRShape52 = segment(u"QRShape52", 196.3, 36.2, 5.3);
  QRShape53 = segment(u"QRShape53", 196.3, 41.5, 5.3);
  // The left border, from 0 to 41.8 in segments 5.3 high.
  QRShape54 = segment(u"QRShape54", 0.5, 0.0, 5.3);
  QRShape55 = segment(u"QRShape55", 0.5, 4.8, 5.3);
  QRShape56 = segment(u"QRShape56", 0.5, 10.1, 5.3);
  QRShape57 = segment(u"QRShape57", 0.5, 15.3, 5.3);
  QRShape58 = segment(u"QRShape58", 0.5, 20.9, 5.3);
  QRShape59 = segment(u"QRShape59", 0.5, 25.9, 5.3);
  QRShape60 = segment(u"QRShape60", 0.5, 31.2, 5.3);
  QRShape61 = segment(u"QRShape61", 0.5, 36.5, 5.3);

  // The class is named because AddBand makes a plain TQRBand by default.
  QRChildBand1 =
      AddBand<TQRChildBand>(this, QCKReporte, u"QRChildBand1", TQRBandType::rbChild, 4.2);
}
