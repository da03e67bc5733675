#pragma once
// TRptReporteMaestro: the suite's master report form "RptReporteMaestro" that the
// module's report forms derive from. Never shown: it carries the banded report QCKReporte
// with the suite's standard frame (company header with page, date and time; column header
// lines; the record count; the footer with program and user), the company and temporary
// remote datasets (given no server and never opened here), the printer set-up dialog and
// the three export filters. Derived forms change its parts and add their own in their
// constructors, and may replace FormCreate (the creation handler).
// Ownership: the form owns every component below; the members point at them and stay
// valid for the form's life.
// Thread rule: user-interface thread only.

#include "platform/vcl/Form.h"

class SClientDataSet;
class TPrinterSetupDialog;
class TQuickRep;
class TQRBand;
class TQRCSVFilter;
class TQRDBImage;
class TQRDBText;
class TQRHTMLFilter;
class TQRLabel;
class TQRShape;
class TQRSysData;
class TQRTextFilter;

class TRptReporteMaestro : public TForm {
 public:
  // Requires: created through Create<T>().
  explicit TRptReporteMaestro(TComponent* owner);
  ~TRptReporteMaestro() override;

  TQuickRep* QCKReporte;

  TQRBand* PageHeaderBand1;
  TQRDBImage* QRDBImgBMP_REPO;
  TQRDBText* QRDBTxtNOM_EMPR;
  TQRLabel* QRLblNIT;
  TQRDBText* QRDBTxtNIT_EMPR;
  TQRSysData* QRSysDatReportTitle;
  TQRLabel* QRLblDescripcion;
  TQRLabel* QRLblPagina;
  TQRSysData* QRSysDatPagina;
  TQRLabel* QRLblFecha;
  TQRSysData* QRSysDatFecha;
  TQRLabel* QRLblHora;
  TQRSysData* QRSysDatHora;

  TQRBand* ColumnHeaderBand1;
  TQRShape* QRShpLineaSuperior;
  TQRLabel* QRLblACT_USUA;
  TQRLabel* QRLblACT_HORA;
  TQRLabel* QRLblACT_ESTA;
  TQRShape* QRShpLineaInferior;

  TQRBand* DetailBand1;
  TQRDBText* QRDBTxtACT_USUA;
  TQRDBText* QRDBTxtACT_HORA;
  TQRDBText* QRDBTxtACT_ESTA;

  TQRBand* SmmBndResumen;
  TQRLabel* QRLblRegistros;
  TQRSysData* QRSysDatRegistros;

  TQRBand* PageFooterBand1;
  TQRLabel* QRLblYanuva;
  TQRLabel* QRLblNomProg;
  TQRLabel* QRLblUsuario;
  TQRLabel* QRLblNomUsua;
  TQRLabel* QRLblFFecha;
  TQRLabel* QRLblForFecha;
  TQRLabel* QRNorvaneLabs;

  SClientDataSet* QryEmpresa;
  SClientDataSet* QryTemp;
  TPrinterSetupDialog* PrinterSetupDialog1;
  TQRTextFilter* QRTextFilter1;
  TQRHTMLFilter* QRHTMLFilter1;
  TQRCSVFilter* QRCSVFilter1;

  // The creation handler (OnCreate): does nothing here.
  virtual void FormCreate(TComponent* sender);
  // QCKReporte's before-print handler: does nothing, and leaves `printReport` as it came.
  void QCKReporteBeforePrint(TComponent* sender, bool& printReport);

 protected:
  // For derived report forms: named `name` instead.
  TRptReporteMaestro(TComponent* owner, const UnicodeString& name);

 private:
  void createReport();
  void createPageHeader();
  void createColumnHeader();
  void createDetailAndSummary();
  void createPageFooter();
  void createDataSetsAndFilters();
};
