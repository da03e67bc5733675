#pragma once
// TFrmNmPledu: the module's main window "FrmNmPledu", the maintenance window of the
// education plans, on the suite's base maintenance window: the grid's columns, the record
// form with every control in its place, the program identity set at creation, the help
// links rebuilt at every company change, and the report commands. Owned by the Application.
// The plan report is the data module's "DtmNmPledu.frxNmPledu" and the printer set-up the
// report form's "RptNmPledu.PrinterSetupDialog1"; the window finds both by name when a
// command runs, and raises "No existe el componente <path>" when one is missing.
// The members below are the window's components (owned by the window), valid for its life.
// Thread rule: user-interface thread only.

#include "platform/db/TDataSource.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/RadioGroup.h"
#include "suite/base/FormaMaestro.h"
#include "suite/controls/SClientDataSet.h"
#include "suite/controls/YInfoAyuda.h"
#include "suite/controls/YNotas.h"
#include "suite/controls/YPField.h"
#include "suite/controls/YsFecha.h"

class TFrmNmPledu : public TfrmFormaMaestro {
 public:
  // Requires: created through Create<T>(), which runs FormCreate.
  explicit TFrmNmPledu(TComponent* owner);
  ~TFrmNmPledu() override;

  // Binds the form and the query by example to the plan dataset, sets the program
  // identity (gStNombProg, gByParametro, gStCampoLlave), runs the base creation handler,
  // then gives the notes button the user code.
  void FormCreate(TComponent* Sender) override;
  // The base company change, then the help links of the five code labels from the
  // server's program links. Errors reach the caller; the links then stay as they were.
  void cmbEmpresaChange(TComponent* Sender) override;

  // The look-up buttons' handlers: each writes its button's query for the current company
  // (the beneficiary's also for the current plan's employee and the chosen source) and
  // runs the value-list request. The beneficiary's raises "Debe seleccionar el Empleado"
  // without an employee and "Debe seleccionar fuente de datos" without a source, before
  // the query is touched; a fractional employee code is refused.
  void YPFCodEmplClick(TComponent* Sender);
  void YPField1Click(TComponent* Sender);
  void YPField2Click(TComponent* Sender);
  void YPField3Click(TComponent* Sender);

  // The report commands, bound to spbReporte, spbPreview, Imprimir3 and Imprimir1: the
  // preview button and the preview entry Imprimir1 preview the plan report, every other
  // sender prints it. The grid and the edits stand still meanwhile (the plan dataset's
  // controls are disabled) and follow the plans again afterwards, back on the plan and the
  // grid's line the clerk was on (KeepPlace), also when the engine raises; its error
  // reaches the caller.
  void BtnReporteClick(TComponent* Sender);
  // The page set-up entry: shows the printer set-up dialog; its answer is not examined.
  void PrepararPgina1Click(TComponent* Sender);
  // The reports command: writes the company and the range held in the parameters
  // P_FEC_INIC and P_FEC_FINA into the plan statement's placeholders :P_COD_EMPR,
  // :P_FEC_INIC and :P_FEC_FINA (the dates as quoted texts), then runs the base handler
  // and opens the plans. The company is written only when :P_FEC_INIC is there, the
  // parameters are read only when both date placeholders are (an absent one raises the
  // dataset's "Parámetro '<name>' no encontrado" before the base handler runs), and a
  // placeholder that is there but not written in capitals is left as it stands.
  void SpdBttnReportesClick(TComponent* Sender) override;

  // The program name for record stamps and reports (gStNombProg).
  UnicodeString getNombProg() const;
  // The signed-on user's code (gStCodiUsua).
  UnicodeString CodiUsua() const;

  // Components outside the record form.
  TDataSource* DataSource1;
  SClientDataSet* qryError;
  SClientDataSet* QryGnUempr;
  TYInfoAyuda* YInfoAyuda1;
  TYInfoAyuda* YInfoAyuda2;

  // The record form, in the order of its table.
  TPanel* Panel1;
  TLabel* LblNroCont;
  TDBEdit* DBEdtNroCont;
  TYNotas* YNotas1;
  TLabel* LblCodEmpl;
  TDBEdit* DBEdtCodEmpl;
  TLabel* Label3;
  TDBEdit* DBEdtDtfNmbEmpl;
  TLabel* Label4;
  TDBEdit* DBEdtDtfApeEmpl;
  TLabel* Label5;
  TDBEdit* DBEdtDtfCodInte;
  TYPField* YPFCodEmpl;
  TLabel* Label1;
  TDBEdit* DBEdit1;
  TGroupBox* GroupBox1;
  TLabel* Label2;
  TDBEdit* DBEdit2;
  TLabel* Label12;
  TDBEdit* DBEdit8;
  TLabel* Label13;
  TDBEdit* DBEdit9;
  TYPField* YPField1;
  // The beneficiary's data source: "Empleados" (0) or "Familiares" (1), item 1 at
  // start; the plan dataset's calculation sets it.
  TRadioGroup* RadioGroup1;
  TLabel* Label7;
  TDBEdit* DBEdit4;
  TYsFecha* YsFecha1;
  TGroupBox* GroupBox2;
  TLabel* Label8;
  TDBEdit* DBEdit5;
  TLabel* Label10;
  TDBEdit* DBEdit10;
  TLabel* Label11;
  TDBEdit* DBEdit11;
  TYPField* YPField2;
  TGroupBox* GroupBox4;
  TDBEdit* DBEdit3;
  TLabel* Label6;
  TDBEdit* DBEdit6;
  TGroupBox* GroupBox3;
  TLabel* Label15;
  TDBEdit* DBEdit7;
  TLabel* Label17;
  TDBEdit* DBEdit12;
  TYPField* YPField3;
  TGroupBox* GroupBox5;
  TDBEdit* DBEdit13;

 private:
  void buildRecordForm();
  void buildGridColumns();
};
