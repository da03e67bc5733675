#pragma once
// TDtmNmPledu: the module's data module "DtmNmPledu". It holds the plan dataset
// QrzUvAraru (one row of NM_PLEDU per education plan, with its look-up and derived
// display fields) and the small look-up datasets that the field rules, the derived
// fields and the plan numbering run against the application server.
//
// Every dataset reaches the server through the main window's connection
// "FrmNmPledu.DCOMCnction", and the company-name look-up field reads the window's
// "FrmNmPledu.CdsGnEmpre"; both bind by name when the main window is created, so the
// data module exists first and opens nothing itself.
// The plan dataset's handlers carry the plan rules: each code written into a plan is
// looked up on the server and a wrong one refused with its message; the derived names
// are calculated per record; new and edited records are stamped with the main window's
// CodiUsua; a new plan is numbered from the company's counter when it is posted.
// The plan report frxNmPledu lists the plan dataset under the company's header; its
// template is built into the module (frxNmPledu.json), its company wrapper follows the
// window's "FrmNmPledu.CdsGnEmpre", and its session variables come from the window.
// Ownership: the data module owns its datasets and their persistent fields; the members
// below point at them and stay valid for the data module's life. The main window
// "FrmNmPledu" is borrowed by name while it exists.
// Thread rule: user-interface thread only.

#include "module/data/PlanNumberRetry.h"
#include "platform/db/TField.h"
#include "platform/report/FrxReport.h"
#include "platform/vcl/DataModule.h"
#include "suite/controls/SClientDataSet.h"

class TFrmNmPledu;

class TDtmNmPledu : public TDataModule {
 public:
  // Requires: created through Create<T>().
  explicit TDtmNmPledu(TComponent* owner);
  ~TDtmNmPledu() override;

  // Datasets, in declaration order.
  SClientDataSet* QrzUvAraru;
  SClientDataSet* QryNmTprot;
  SClientDataSet* QryNmContr;
  SClientDataSet* QryContr;
  SClientDataSet* QryNmMdeja;
  SClientDataSet* QryNmConce;
  SClientDataSet* QrySecConc;
  SClientDataSet* QryBifamil;
  SClientDataSet* QryGnterce;
  SClientDataSet* QryNmConce2;
  SClientDataSet* QryBiEmple;
  SClientDataSet* QryGnCormt;

  // Fields of the plan dataset, in dataset order.
  TField* QrzUvAraruACT_USUA;
  TField* QrzUvAraruACT_HORA;
  TField* QrzUvAraruACT_ESTA;
  TField* QrzUvAraruCOD_EMPR;
  TField* QrzUvAraruRMT_PLED;
  TField* QrzUvAraruCOD_EMPL;
  TField* QrzUvAraruNRO_CONT;
  TField* QrzUvAraruCOD_BENE;
  TField* QrzUvAraruCOD_CONC;
  TField* QrzUvAraruVAL_PLAN;
  TField* QrzUvAraruFEC_PAGO;
  TField* QrzUvAraruCOD_TERC;
  TField* QrzUvAraruIND_OPER;
  TField* QrzUvAraruNUM_CUOT;
  TField* QrzUvAraruDtfNmbEmpresa;
  TField* QrzUvAraruDtfNmbEmpl;
  TField* QrzUvAraruDtfApeEmpl;
  TField* QrzUvAraruDtfCodInte;
  TField* QrzUvAraruDtfNomBeneficiario;
  TField* QrzUvAraruDtfApeBeneficiario;
  TField* QrzUvAraruDtfNomTercero;
  TField* QrzUvAraruDtfApeTercero;
  TField* QrzUvAraruDtfNomConce;

  // The plan report, its two dataset wrappers ("QryGnEmpre": the window's companies,
  // "QrzUvAraru": the plans; both left open after a build) and its export filters.
  TfrxReport* frxNmPledu;
  TfrxDBDataset* frxQryGnEmpre;
  TfrxDBDataset* frxQrzUvAraru;
  TfrxPDFExport* frxPDFExport1;
  TfrxJPEGExport* frxJPEGExport1;

  // The report's get-value event: "gStNomProg" takes the window's getNombProg and
  // "gStCodUsua" its CodiUsua (names compared exactly, letter case included); any other
  // name leaves `Value` as it came. Raises when the window is not created.
  void frxNmPleduGetValue(const UnicodeString& VarName, Variant& Value);

  // Field rules, run on every assignment before the value is kept. A rejection raises
  // the rule's message; the field keeps its previous value.
  void QrzUvAraruCOD_EMPLValidate(TField& Sender);
  void QrzUvAraruNRO_CONTValidate(TField& Sender);
  void QrzUvAraruCOD_BENEValidate(TField& Sender);  // "Código de Beneficiario No Válido"
  void QrzUvAraruCOD_TERCValidate(TField& Sender);  // "Código de Tercero No Válido"
  void QrzUvAraruCOD_CONCValidate(TField& Sender);  // "Código de Concepto No Válido"

  // The derived names of the record being calculated: three look-ups on the server, four
  // when the record has both a contract and an employee. Also sets RadioGroup1.
  void QrzUvAraruCalcFields(TDataSet& DataSet);
  // RadioGroup1 from the active record's codes, with no request: after the grid has
  // calculated other rows, the choice the clerk sees belongs to the current record.
  void QrzUvAraruAfterRowsCalculated(TDataSet& DataSet);

  // Record lifecycle: stamps ("A" on insert, "M" on edit), the company and no third
  // party on a new record, and a new record's plan number before it is posted, unless
  // the record's last post lost its answer: that post's number stays, so that posting it
  // again sends the same insert under the same request id.
  void QrzUvAraruNewRecord(TDataSet& DataSet);
  void QrzUvAraruAfterEdit(TDataSet& DataSet);
  void QrzUvAraruBeforePost(TDataSet& DataSet);
  // A plan insert refused because its number was taken meanwhile is numbered again and
  // stored again, within the retry budget of the post; one whose answer was lost keeps
  // its number for the next post. A plan refused for a missing value gives the focus to the
  // control of that field before the error is shown.
  void QrzUvAraruPostError(TDataSet& DataSet, Exception& E, TDataAction& Action);

  // The current company's next plan number, written to its counter row (created from
  // the highest plan number when the company has none). Server errors propagate.
  int SiguienteSecuencial();

  // The retry budget of one post; tests and benchmarks read its counts.
  PlanNumberRetry& NumberRetry() noexcept { return numberRetry_; }

 private:
  void bindToMainWindow();
  void bindHandlers();
  // Creates the report's components and binds the company wrapper to the window.
  void createReport();
  // Requires: the main window exists; raises otherwise.
  TFrmNmPledu& mainWindow() const;
  // The number for the record being inserted, allocating again while the counter write
  // is refused because another workstation took the number.
  int allocateNumber();

  void contractRule(bool contractChanged);
  void showEmployee(bool found);
  void clearEmployeeNames();
  void showFamilyMember(SClientDataSet& found);
  void clearBeneficiaryNames();
  void stamp(const char16_t* operation);
  // Sets RadioGroup1 from the active record; whether the beneficiary is the employee.
  bool showSourceChoice();

  TFrmNmPledu* mainWindow_ = nullptr;
  PlanNumberRetry numberRetry_;
  // The new record's number went with a post that may have stored it (answer lost, or
  // already saved): the next post keeps it.
  bool numberUnanswered_ = false;
};
