// The plan record's field rules: each code written into a plan is looked up on the
// server in the current company, its names are filled, and a beneficiary, third party
// or concept that does not exist is refused.

#include "module/data/DtmNmPledu.h"
#include "module/data/LookupRun.h"
#include "module/data/PlanValues.h"

using namespace plan_values;

namespace {

// The rules' messages, exactly as the clerk reads them.
constexpr const char16_t* kInvalidBeneficiary = u"Código de Beneficiario No Válido";
constexpr const char16_t* kInvalidThirdParty = u"Código de Tercero No Válido";
constexpr const char16_t* kInvalidConcept = u"Código de Concepto No Válido";

}  // namespace

void TDtmNmPledu::QrzUvAraruCOD_EMPLValidate(TField& /*Sender*/) { contractRule(false); }

void TDtmNmPledu::QrzUvAraruNRO_CONTValidate(TField& /*Sender*/) { contractRule(true); }

void TDtmNmPledu::contractRule(bool contractChanged) {
  if ((contractChanged && QrzUvAraruNRO_CONT->IsNull()) || QrzUvAraruCOD_EMPL->IsNull()) {
    clearEmployeeNames();
    return;
  }
  showEmployee(LookupRunByPosition(
      *QryNmContr,
      {CurrentCompanyValue(), FloatCode(*QrzUvAraruCOD_EMPL), AnsiCode(*QrzUvAraruNRO_CONT)}));
}

void TDtmNmPledu::QrzUvAraruCOD_BENEValidate(TField& Sender) {
  if (LookupRun(*QryBifamil, {{u"CODEMPR", CurrentCompanyValue()},
                              {u"CODEMPL", FloatCode(*QrzUvAraruCOD_EMPL)},
                              {u"CODFAMI", FloatCode(Sender)}})) {
    showFamilyMember(*QryBifamil);
    return;
  }
  // Any code that is no family member stands for the employee himself.
  clearBeneficiaryNames();
  if (!LookupRun(*QryBiEmple, {{u"CODEMPR", CurrentCompanyValue()},
                               {u"CODEMPL", FloatCode(*QrzUvAraruCOD_EMPL)}})) {
    clearBeneficiaryNames();
    throw Exception(kInvalidBeneficiary);
  }
  showFamilyMember(*QryBiEmple);
}

void TDtmNmPledu::QrzUvAraruCOD_TERCValidate(TField& Sender) {
  if (LookupRun(*QryGnterce,
                {{u"CODEMPR", CurrentCompanyValue()}, {u"CODTERC", FloatCode(Sender)}})) {
    if (QryGnterce->FieldByName("COD_TERC")->IsNull()) {
      QrzUvAraruDtfNomTercero->Clear();
      QrzUvAraruDtfApeTercero->Clear();
    } else {
      CopyName(*QrzUvAraruDtfNomTercero, *QryGnterce->FieldByName("NOM_TERC"));
      CopyName(*QrzUvAraruDtfApeTercero, *QryGnterce->FieldByName("APE_TERC"));
    }
    return;
  }
  QrzUvAraruDtfNomTercero->Clear();
  QrzUvAraruDtfApeTercero->Clear();
  // 0 stands for no third party; a cleared code is no third party number.
  if (!Sender.IsNull() && Sender.AsFloat() == 0) return;
  throw Exception(kInvalidThirdParty);
}

void TDtmNmPledu::QrzUvAraruCOD_CONCValidate(TField& Sender) {
  if (!LookupRun(*QryNmConce2,
                 {{u"CODEMPRE", CurrentCompanyValue()}, {u"CODCONC", IntegerCode(Sender)}})) {
    QrzUvAraruDtfNomConce->Clear();
    throw Exception(kInvalidConcept);
  }
  if (QryNmConce2->FieldByName("COD_CONC")->IsNull())
    QrzUvAraruDtfNomConce->Clear();
  else
    CopyNameOrBlank(*QrzUvAraruDtfNomConce, *QryNmConce2->FieldByName("NOM_CONC"));
}

void TDtmNmPledu::showEmployee(bool found) {
  if (!found) {
    clearEmployeeNames();
    return;
  }
  CopyName(*QrzUvAraruDtfNmbEmpl, *QryNmContr->FieldByName("NOM_EMPL"));
  CopyName(*QrzUvAraruDtfApeEmpl, *QryNmContr->FieldByName("APE_EMPL"));
  CopyName(*QrzUvAraruDtfCodInte, *QryNmContr->FieldByName("COD_INTE"));
}

void TDtmNmPledu::clearEmployeeNames() {
  QrzUvAraruDtfNmbEmpl->Clear();
  QrzUvAraruDtfApeEmpl->Clear();
  QrzUvAraruDtfCodInte->Clear();
}

void TDtmNmPledu::showFamilyMember(SClientDataSet& found) {
  if (found.FieldByName("COD_FAMI")->IsNull()) {
    clearBeneficiaryNames();
    return;
  }
  CopyNameOrBlank(*QrzUvAraruDtfNomBeneficiario, *found.FieldByName("NOM_FAMI"));
  CopyNameOrBlank(*QrzUvAraruDtfApeBeneficiario, *found.FieldByName("APE_FAMI"));
}

void TDtmNmPledu::clearBeneficiaryNames() {
  QrzUvAraruDtfNomBeneficiario->Clear();
  QrzUvAraruDtfApeBeneficiario->Clear();
}
