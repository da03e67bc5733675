// The value-list dialog's handlers other than the accept: showing, each opening of the
// list, the accept button's state, the double-click, and the searches.

#include "module/valuelist/Captura.h"

#include <algorithm>

#include "module/valuelist/ValueListRequest.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Keys.h"

namespace {

constexpr const char16_t* kTitlesMismatch = u"[Error en TITULOS][Falta definicion de titulos]";

UnicodeString TwoDigits(int value) {
  const UnicodeString text = IntToStr(value % 100);
  return text.length() < 2 ? u"0" + text : text;
}

}  // namespace

void TCaptura::FormShow(TComponent*) {
  YSDBQbe1->setFlat(false);
  int year = 0, month = 0, day = 0;
  DecodeDate(Now(), year, month, day);
  LblVersion->setCaption("Versión "_us + TwoDigits(year) + u".0 " + IntToStr(year));
  if (FBoAbrir)
    YSDBQbe1->Yquery(u"");
  else
    YSDBQbe1->Click();

  // The titles are taken by position; a list shorter than the columns (already reported
  // when the list opened) leaves the remaining columns their field names.
  TStringList items;
  TStringList codes;
  const int titles = gSlTitulos ? gSlTitulos->Count() : 0;
  for (int i = 0; i < CdsTmp->FieldCount(); ++i) {
    const UnicodeString& name = CdsTmp->Fields(i)->FieldName();
    codes.Add(name);
    items.Add(titles > 0 && i < titles ? (*gSlTitulos)[i] : name);
  }
  CmbCampos->setItemsAndCodes(items, codes);
  CmbCampos->setItemIndex(0);
  edtBusqueda->setText(u"");
  edtValor->setText(u"");
}

void TCaptura::CdsTmpAfterOpen(TDataSet& dataSet) {
  const int titles = gSlTitulos ? gSlTitulos->Count() : 0;
  if (titles > 0 && titles != dataSet.FieldCount())
    ShowMessage(kTitlesMismatch);
  else
    for (int i = 0; i < titles; ++i) dataSet.Fields(i)->setDisplayLabel((*gSlTitulos)[i]);
  DBGrid1->setWidth(DBGrid1->Width() + 1);
  DBGrid1->setWidth(DBGrid1->Width() - 1);
}

void TCaptura::Datos1DataChange(TDataSource&, TField*) {
  BitBtnAceptar->setEnabled(CdsTmp->Active() && CdsTmp->RecordCount() > 0);
}

void TCaptura::DBGrid1DblClick(TComponent* Sender) {
  if (!CdsTmp->Active() || CdsTmp->RecordCount() == 0) return;
  BitBtnAceptarClick(Sender);
  Close();
  gBoDobleClic = true;
}

void TCaptura::CmbCamposClick(TComponent*) {
  edtBusqueda->setText(u"");
  edtValor->setText(u"");
}

void TCaptura::edtBusquedaKeyPress(TComponent*, char16_t&) { gStBusqueda = edtBusqueda->Text(); }

void TCaptura::edtBusquedaChange(TComponent*) {
  const UnicodeString text = edtBusqueda->Text();
  const int index = CmbCampos->ItemIndex();
  if (text.isEmpty() || !CdsTmp->Active() || index < 0 || index >= CmbCampos->Codigos().Count())
    return;
  const UnicodeString& name = CmbCampos->Codigos()[index];
  const Variant current = CdsTmp->FieldByName(name)->Value();
  // A column without a value in the current row takes the text as it stands.
  Variant key(text);
  if (!current.isNull() && !current.isEmpty()) {
    try {
      key = key.convertTo(current.type());
    } catch (const EVariantTypeCastError&) {
      edtBusqueda->setText(gStBusqueda);
      edtValor->setText(u"");
      return;
    }
  }
  CdsTmp->Locate(name, key, loCaseInsensitive | loPartialKey);
}

void TCaptura::SpeedButton1Click(TComponent*) {
  gStBusqueda = edtBusqueda->Text();
  edtBusqueda->setText(edtValor->Text());
}

void TCaptura::SearchKeyDown(TComponent*, uint16_t& Key, const TShiftState& Shift) {
  if (!CdsTmp->Active()) return;
  const bool plain = Shift.empty();
  const bool ctrl = Shift == TShiftState{TShift::ssCtrl};
  const int page = std::max(DBGrid1->VisibleRowCount() - 1, 1);
  if (plain && Key == VK_UP)
    CdsTmp->Prior();
  else if (plain && Key == VK_DOWN)
    CdsTmp->Next();
  else if (plain && Key == VK_PRIOR)
    CdsTmp->MoveBy(-page);
  else if (plain && Key == VK_NEXT)
    CdsTmp->MoveBy(page);
  else if (ctrl && Key == VK_HOME)
    CdsTmp->First();
  else if (ctrl && Key == VK_END)
    CdsTmp->Last();
  else
    return;  // the edit's own key
  Key = 0;
}
