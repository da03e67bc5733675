#include "suite/base/FormStatusLink.h"

#include "platform/rtl/StringUtils.h"

UnicodeString FormStatusLink::statusText(const TDataSet* dataSet) {
  if (!dataSet || !dataSet->Active()) return u"Sin datos";
  UnicodeString state;
  switch (dataSet->State()) {
    case TDataSetState::dsInsert:
      state = u"Insertando";
      break;
    case TDataSetState::dsEdit:
      state = u"Editando";
      break;
    default:
      state = u"Consultando";
  }
  const int count = dataSet->RecordCount();
  // Tested before the empty case, so that a first record being inserted reads "Registro nuevo de
  // 0" and not "Sin registros".
  if (dataSet->State() == TDataSetState::dsInsert)
    return u"Registro nuevo de " + IntToStr(count) + u" \u2014 " + state;
  if (count == 0) return u"Sin registros \u2014 " + state;
  return u"Registro " + IntToStr(dataSet->RecNo()) + u" de " + IntToStr(count) + u" \u2014 " +
         state;
}

UnicodeString FormStatusLink::auditText(const TDataSet* dataSet) {
  if (!dataSet || !dataSet->Active() || dataSet->IsEmpty()) return UnicodeString();
  const TField* user = dataSet->FindField(u"ACT_USUA");
  const TField* time = dataSet->FindField(u"ACT_HORA");
  const TField* kind = dataSet->FindField(u"ACT_ESTA");
  // The line stays empty unless all three fields exist and a user is recorded.
  if (!user || !time || !kind || user->IsNull()) return UnicodeString();
  // "A" marks a created record; every other value reads as modified.
  const UnicodeString how = kind->AsString() == u"A" ? u"Creado" : u"Modificado";
  return how + u" por " + user->AsString() + u" el " + time->DisplayText();
}

UnicodeString FormStatusLink::companyFallbackText(const UnicodeString& requested,
                                                  const UnicodeString& opened) {
  return u"La empresa " + requested + u" no es del usuario: se abri\u00f3 la empresa " + opened;
}

UnicodeString FormStatusLink::filterText(int shown, int whole, const UnicodeString& records) {
  if (whole < 0) return u"Filtro: " + IntToStr(shown) + u" " + records;
  return u"Filtro: " + IntToStr(shown) + u" de " + IntToStr(whole) + u" " + records;
}

void FormStatusLink::setNotice(const UnicodeString& notice) {
  notice_ = notice;
  refresh();
}

void FormStatusLink::refresh() {
  UnicodeString status = statusText(DataSet());
  if (qbe_ && qbe_->Filtered())
    status +=
        u" \u2014 " + filterText(qbe_->Dataset()->RecordCount(), qbe_->WholeCount(), records_);
  status_.setCaption(notice_.isEmpty() ? status : status + u" \u2014 " + notice_);
  audit_.setCaption(auditText(DataSet()));
}
