// The plan record's lifecycle: stamps on insert and edit, and the plan number of a new
// record, taken from the company's counter row as the record is posted.

#include "module/data/DtmNmPledu.h"
#include "module/data/LookupRun.h"
#include "module/window/FrmNmPledu.h"
#include "platform/remote/AppServer.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "suite/base/DtmGnLibre.h"

void TDtmNmPledu::QrzUvAraruNewRecord(TDataSet& /*DataSet*/) {
  numberUnanswered_ = false;
  stamp(u"A");
  QrzUvAraruCOD_EMPR->setValue(CurrentCompanyValue());
  QrzUvAraruCOD_TERC->setValue(Variant(0.0));
  QrzUvAraruIND_OPER->setAsString(u"A");
}

void TDtmNmPledu::QrzUvAraruAfterEdit(TDataSet& /*DataSet*/) {
  stamp(u"M");
  QrzUvAraruIND_OPER->setAsString(u"M");
}

void TDtmNmPledu::stamp(const char16_t* operation) {
  QrzUvAraruACT_USUA->setAsString(mainWindow().CodiUsua());
  QrzUvAraruACT_HORA->setAsDateTime(Now());
  QrzUvAraruACT_ESTA->setAsString(operation);
}

void TDtmNmPledu::QrzUvAraruBeforePost(TDataSet& /*DataSet*/) {
  numberRetry_.begin();
  if (QrzUvAraru->State() == TDataSetState::dsInsert && !numberUnanswered_)
    QrzUvAraruRMT_PLED->setAsInteger(allocateNumber());
}

namespace {

// The plan field a refusal for a missing value names, or null.
TField* MissingValueField(const Exception& error, const TDataSet& plans) {
  const auto* refusal = dynamic_cast<const EDatabaseError*>(&error);
  const std::string_view prefix = refusal_reason::kMissingValue;
  if (!refusal || !refusal->reason().starts_with(prefix)) return nullptr;
  return plans.FindField(std::string_view(refusal->reason()).substr(prefix.size()));
}

// Whether the post may have stored the plan under the number it carried: its answer was
// lost, or the server says this request's first copy was saved.
bool StoredUnderItsNumber(const Exception& error) {
  if (dynamic_cast<const EConnectionLost*>(&error)) return true;
  const auto* refusal = dynamic_cast<const EDatabaseError*>(&error);
  return refusal && refusal->reason() == refusal_reason::kAlreadySaved;
}

}  // namespace

void TDtmNmPledu::QrzUvAraruPostError(TDataSet& /*DataSet*/, Exception& E, TDataAction& Action) {
  const bool inserting = QrzUvAraru->State() == TDataSetState::dsInsert;
  numberUnanswered_ = inserting && StoredUnderItsNumber(E);
  if (TField* missing = MissingValueField(E, *QrzUvAraru)) {
    missing->FocusControl();
    return;
  }
  if (!inserting || !numberRetry_.again(E)) return;
  QrzUvAraruRMT_PLED->setAsInteger(allocateNumber());
  Action = TDataAction::daRetry;
}

// Each round reads the counter afresh. Tries spent here and in QrzUvAraruPostError come out of the
// same budget, and once it is spent the last error propagates.
int TDtmNmPledu::allocateNumber() {
  for (;;) {
    try {
      return SiguienteSecuencial();
    } catch (const Exception& error) {
      if (!numberRetry_.again(error)) throw;
    }
  }
}

// Raises the counter before the plan itself is stored: a counter at 41 is written back as 42 and
// 42 is returned. The work dataset is borrowed from the main window and may still be open, hence
// the close before its command text changes.
int TDtmNmPledu::SiguienteSecuencial() {
  SWorkDataSet& work = *mainWindow().CdsTrabajo();
  const int32_t company = CurrentCompanyValue().toInt();
  int number = 0;
  if (LookupRun(*QryGnCormt,
                {{u"CODEMPR", CurrentCompanyValue()}, {u"NOMTABL", Variant(u"'NM_PLEDU'")}})) {
    number = QryGnCormt->FieldByName("RMT_MAXI")->AsInteger() + 1;
    if (work.Active()) work.Close();
    work.setCommandText(UnicodeString());
    work.setCommandText(u" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI ");
    work.setCommandText(u" WHERE COD_EMPR = " + IntToStr(company));
    work.setCommandText(u" AND NOM_TABL = 'NM_PLEDU'");
    work.ParamByName(u"RMTMAXI")->setAsInteger(number);
    work.Execute();
    return number;
  }
  // Without a counter row, numbering continues from the highest plan of the record's company, so
  // COD_EMPR must be set by now. A highest number of 41 gives 42; null, meaning no plans, gives 1.
  DtmGnLibre->ReConsultar(QrySecConc, {QrzUvAraruCOD_EMPR->Value()});
  const TField& highest = *QrySecConc->FieldByName("max_rmt");
  number = highest.IsNull() ? 1 : highest.AsInteger() + 1;
  if (work.Active()) work.Close();
  work.setCommandText(UnicodeString());
  // The false condition fetches the columns but no rows, which is enough to insert the counter
  // row.
  work.setCommandText(u" SELECT * FROM GN_CORMT WHERE 1 = 0 ");
  work.Open();
  work.Insert();
  work.FieldByName("COD_EMPR")->setAsInteger(company);
  work.FieldByName("NOM_TABL")->setAsString(u"NM_PLEDU");
  work.FieldByName("RMT_MAXI")->setAsInteger(number);
  work.Post();
  work.Close();
  return number;
}
