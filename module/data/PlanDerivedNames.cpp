// The plan record's derived names, calculated per record from look-ups on the server in
// the current company, and the beneficiary's data-source choice of the main window.

#include "module/data/DtmNmPledu.h"
#include "module/data/LookupRun.h"
#include "module/data/PlanValues.h"
#include "module/window/FrmNmPledu.h"

using namespace plan_values;

namespace {

constexpr int kSourceEmployees = 0;
constexpr int kSourceFamily = 1;

}  // namespace

void TDtmNmPledu::QrzUvAraruCalcFields(TDataSet& /*DataSet*/) {
  // Employee of the contract.
  if (QrzUvAraruNRO_CONT->IsNull() || QrzUvAraruCOD_EMPL->IsNull())
    clearEmployeeNames();
  else
    showEmployee(LookupRun(*QryNmContr, {{u"PSMCOD_EMPR", CurrentCompanyValue()},
                                         {u"PFLCOD_EMPL", FloatCode(*QrzUvAraruCOD_EMPL)},
                                         {u"PSTNRO_CONT", AnsiCode(*QrzUvAraruNRO_CONT)}}));

  // Beneficiary, also when the codes are null.
  if (LookupRun(*QryBifamil, {{u"CODEMPR", CurrentCompanyValue()},
                              {u"CODEMPL", FloatCode(*QrzUvAraruCOD_EMPL)},
                              {u"CODFAMI", FloatCode(*QrzUvAraruCOD_BENE)}}))
    showFamilyMember(*QryBifamil);
  else
    clearBeneficiaryNames();

  // Third party.
  if (LookupRun(*QryGnterce, {{u"CODEMPR", CurrentCompanyValue()},
                              {u"CODTERC", FloatCode(*QrzUvAraruCOD_TERC)}}) &&
      !QryGnterce->FieldByName("COD_TERC")->IsNull()) {
    CopyNameOrBlank(*QrzUvAraruDtfNomTercero, *QryGnterce->FieldByName("NOM_TERC"));
    CopyNameOrBlank(*QrzUvAraruDtfApeTercero, *QryGnterce->FieldByName("APE_TERC"));
  } else {
    QrzUvAraruDtfNomTercero->Clear();
    QrzUvAraruDtfApeTercero->Clear();
  }

  // Concept.
  if (LookupRun(*QryNmConce2, {{u"CODEMPRE", CurrentCompanyValue()},
                               {u"CODCONC", IntegerCode(*QrzUvAraruCOD_CONC)}}) &&
      !QryNmConce2->FieldByName("COD_CONC")->IsNull())
    CopyNameOrBlank(*QrzUvAraruDtfNomConce, *QryNmConce2->FieldByName("NOM_CONC"));
  else
    QrzUvAraruDtfNomConce->Clear();

  // Data source choice: the employee as his own beneficiary shows the employee's names.
  if (showSourceChoice()) {
    QrzUvAraruDtfApeBeneficiario->setAsString(QrzUvAraruDtfApeEmpl->AsString());
    QrzUvAraruDtfNomBeneficiario->setAsString(QrzUvAraruDtfNmbEmpl->AsString());
  }
}

void TDtmNmPledu::QrzUvAraruAfterRowsCalculated(TDataSet& /*DataSet*/) { showSourceChoice(); }

bool TDtmNmPledu::showSourceChoice() {
  // Plain texts: two null codes are equal, a null code never equals a number.
  const bool ownBeneficiary = QrzUvAraruCOD_BENE->AsString() == QrzUvAraruCOD_EMPL->AsString();
  mainWindow().RadioGroup1->setItemIndex(ownBeneficiary ? kSourceEmployees : kSourceFamily);
  return ownBeneficiary;
}
