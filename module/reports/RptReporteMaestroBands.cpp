// The master report form's bands and what lies on them, as designed (millimetres).

#include "module/reports/ReportFormParts.h"
#include "module/reports/RptReporteMaestro.h"
#include "platform/report/QRDBImage.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRSysData.h"
#include "suite/controls/SClientDataSet.h"

namespace {

// The font is taken by value and moved on, so createPageHeader can pass its one `small` to several
// parts; std::nullopt goes through to AddPart unchanged.
TQRSysData* AddSysData(TComponent* form, TQRBand* band, const char16_t* name, TQRSysDataType data,
                       double left, double top, double width, double height,
                       std::optional<ReportFont> font) {
  auto* part = AddPart<TQRSysData>(form, band, name, left, top, width, height, std::move(font));
  part->Data = data;
  return part;
}

// No font is passed on, as a line prints no text. `height` sizes the part's box while `penWidth`
// sets the stroke drawn in it, so the two are chosen separately.
TQRShape* AddHorizontalLine(TComponent* form, TQRBand* band, const char16_t* name, double left,
                            double top, double width, double height, int penWidth) {
  auto* line = AddPart<TQRShape>(form, band, name, left, top, width, height);
  line->Shape = TQRShapeType::qrsHorLine;
  line->Pen.Width = penWidth;
  return line;
}

}  // namespace

// QCKReporte and QryEmpresa must already hold their final pointers when this runs: both members
// lack an initialiser, and their values are handed over at the moment of the call, so creating the
// dataset afterwards would leave the three bound parts pointing at something else.
void TRptReporteMaestro::createPageHeader() {
  PageHeaderBand1 = AddBand(this, QCKReporte, u"PageHeaderBand1", TQRBandType::rbPageHeader, 24.6);
  TQRBand* band = PageHeaderBand1;
  // The picture sets the band's height and the text's left edge: it ends at 0.3 + 22.8 = 23.1 mm
  // of the band's 24.6, and at 0.5 + 19.6 = 20.1 mm across, just before the texts that start at
  // 21.2.
  QRDBImgBMP_REPO = AddPart<TQRDBImage>(this, band, u"QRDBImgBMP_REPO", 0.5, 0.3, 19.6, 22.8);
  QRDBImgBMP_REPO->DataField = UnicodeString(u"BMP_REPO");
  QRDBTxtNOM_EMPR = AddPart<TQRDBText>(this, band, u"QRDBTxtNOM_EMPR", 21.2, 4.0, 24.3, 4.8,
                                       PartFont("Times New Roman", 11, true));
  QRDBTxtNOM_EMPR->DataField = UnicodeString(u"NOM_EMPR");
  QRLblNIT = AddLabel(this, band, u"QRLblNIT", u"NIT:", 116.7, 4.8, 6.1, 3.7,
                      PartFont("Times New Roman", 8, true));
  QRDBTxtNIT_EMPR = AddPart<TQRDBText>(this, band, u"QRDBTxtNIT_EMPR", 124.4, 4.8, 14.8, 3.7,
                                       PartFont("Times New Roman", 8, true));
  QRDBTxtNIT_EMPR->DataField = UnicodeString(u"NIT_EMPR");
  // All three parts must read the same dataset to show one company. Their field names are plain
  // strings, so a column renamed in the query has to be renamed here by hand.
  QRDBImgBMP_REPO->setDataSet(QryEmpresa);
  QRDBTxtNOM_EMPR->setDataSet(QryEmpresa);
  QRDBTxtNIT_EMPR->setDataSet(QryEmpresa);
  // Name, title and description are stacked by hand: the name ends at 4.0 + 4.8 = 8.8 mm, the
  // title runs from 9.3 to 13.5, and the description starts at 13.8. A larger font in one means
  // moving those under it.
  QRSysDatReportTitle =
      AddSysData(this, band, u"QRSysDatReportTitle", TQRSysDataType::qrsReportTitle, 21.2, 9.3,
                 18.3, 4.2, PartFont("Times New Roman", 9, true));
  QRLblDescripcion = AddLabel(this, band, u"QRLblDescripcion", u"Descripcion Informe    ", 21.2,
                              13.8, 31.5, 3.7, PartFont("Times New Roman", 8, true));
  // The page, date and time rows share this font and a grid: captions start at 174.9 mm, values at
  // 183.9, and the tops are 4.0 mm apart for a height of 3.4. The widest caption ends at 174.9 +
  // 8.5 = 183.4 mm, half a millimetre before its value.
  const ReportFont small = PartFont("Arial", 7);
  QRLblPagina = AddLabel(this, band, u"QRLblPagina", u"Página:", 174.9, 1.3, 8.5, 3.4, small);
  QRSysDatPagina = AddSysData(this, band, u"QRSysDatPagina", TQRSysDataType::qrsPageNumber, 183.9,
                              1.3, 8.7, 3.4, small);
  QRLblFecha = AddLabel(this, band, u"QRLblFecha", u"Fecha:", 174.9, 5.3, 7.9, 3.4, small);
  QRSysDatFecha = AddSysData(this, band, u"QRSysDatFecha", TQRSysDataType::qrsDate, 183.9, 5.3, 7.1,
                             3.4, small);
  QRLblHora = AddLabel(this, band, u"QRLblHora", u"Hora:", 174.9, 9.3, 6.3, 3.4, small);
  QRSysDatHora =
      AddSysData(this, band, u"QRSysDatHora", TQRSysDataType::qrsTime, 183.9, 9.3, 7.1, 3.4, small);
}

// The captions stand over the texts of createDetailAndSummary (136.5 over 136.0, 156.4 over 155.8,
// 190.2 over 190.2), with nothing but these numbers tying them together, so a column has to be
// moved in both methods.
void TRptReporteMaestro::createColumnHeader() {
  ColumnHeaderBand1 =
      AddBand(this, QCKReporte, u"ColumnHeaderBand1", TQRBandType::rbColumnHeader, 13.2);
  TQRBand* band = ColumnHeaderBand1;
  // Both lines run 2.6 mm past the band's 195.8 mm, as designed.
  QRShpLineaSuperior = AddHorizontalLine(this, band, u"QRShpLineaSuperior", 0, 0.3, 198.4, 0.8, 3);
  const ReportFont sans = PartFont("MS Sans Serif", 8);
  // The captions fill 3.7 to 7.4 mm, between the upper line, which ends at 1.1, and the lower one,
  // which starts at 9.5.
  QRLblACT_USUA = AddLabel(this, band, u"QRLblACT_USUA", u"Usuario", 136.5, 3.7, 9.8, 3.7, sans);
  QRLblACT_HORA = AddLabel(this, band, u"QRLblACT_HORA", u"Hora", 156.4, 3.7, 6.3, 3.7, sans);
  QRLblACT_ESTA = AddLabel(this, band, u"QRLblACT_ESTA", u"Op.", 190.2, 3.7, 4.8, 3.7, sans);
  QRShpLineaInferior = AddHorizontalLine(this, band, u"QRShpLineaInferior", 0, 9.5, 198.4, 0.8, 3);
}

// The three columns adjoin: 136.0 + 19.6 = 155.6 mm, then 155.8 + 34.4 = 190.2, where the last
// starts and runs to 195.2. Widening one pushes it into its neighbour or towards the band's edge.
void TRptReporteMaestro::createDetailAndSummary() {
  DetailBand1 = AddBand(this, QCKReporte, u"DetailBand1", TQRBandType::rbDetail, 6.1);
  // Named for the audit columns, bound to no field: they print nothing.
  QRDBTxtACT_USUA =
      AddPart<TQRDBText>(this, DetailBand1, u"QRDBTxtACT_USUA", 136.0, 0.3, 19.6, 4.5);
  QRDBTxtACT_HORA =
      AddPart<TQRDBText>(this, DetailBand1, u"QRDBTxtACT_HORA", 155.8, 0.3, 34.4, 4.5);
  QRDBTxtACT_ESTA = AddPart<TQRDBText>(this, DetailBand1, u"QRDBTxtACT_ESTA", 190.2, 0.3, 5.0, 4.5);
  // With AutoSize on, a text would take its width from its content and the columns would no longer
  // keep the widths given above.
  for (TQRDBText* text : {QRDBTxtACT_USUA, QRDBTxtACT_HORA, QRDBTxtACT_ESTA}) {
    text->AutoSize = false;
  }

  // A summary band prints once, after the last detail row, so the count on it is the total for the
  // report.
  SmmBndResumen = AddBand(this, QCKReporte, u"SmmBndResumen", TQRBandType::rbSummary, 7.1);
  QRLblRegistros =
      AddLabel(this, SmmBndResumen, u"QRLblRegistros", u"Número de Registros de Detalle:", 113.8,
               1.3, 50.0, 4.5, std::nullopt);
  QRSysDatRegistros =
      AddSysData(this, SmmBndResumen, u"QRSysDatRegistros", TQRSysDataType::qrsDetailCount, 166.2,
                 1.3, 20.6, 4.5, std::nullopt);
}

// The labels form one row of captions, each followed by its value: 3.2 + 13.2 = 16.4 mm before
// 17.5, 40.5 + 15.1 = 55.6 before 56.6, and 95.2 + 26.2 = 121.4 before 123.0.
void TRptReporteMaestro::createPageFooter() {
  PageFooterBand1 = AddBand(this, QCKReporte, u"PageFooterBand1", TQRBandType::rbPageFooter, 10.8);
  TQRBand* band = PageFooterBand1;
  const ReportFont mono = PartFont("Courier New", 8);
  QRLblYanuva = AddLabel(this, band, u"QRLblYanuva", u"Yanuva:", 3.2, 1.9, 13.2, 4.0, mono);
  // The value labels are plain labels bound to no data, so the words given here are what prints
  // until other captions are set.
  QRLblNomProg = AddLabel(this, band, u"QRLblNomProg", u"Programa ", 17.5, 1.9, 16.9, 4.0, mono);
  QRLblUsuario = AddLabel(this, band, u"QRLblUsuario", u"Usuario:", 40.5, 1.9, 15.1, 4.0, mono);
  QRLblNomUsua =
      AddLabel(this, band, u"QRLblNomUsua", u"Nombre Usuario", 56.6, 1.9, 26.2, 4.0, mono);
  QRLblFFecha = AddLabel(this, band, u"QRLblFFecha", u"Formato Fecha:", 95.2, 1.9, 26.2, 4.0, mono);
  QRLblForFecha =
      AddLabel(this, band, u"QRLblForFecha", u"Formato Fecha", 123.0, 1.9, 24.3, 4.0, mono);
  QRNorvaneLabs = AddLabel(this, band, u"QRNorvaneLabs", u"Norvane Labs", 163.2, 1.9, 22.5, 4.2,
                           PartFont("Courier New", 8, false, true));
}
