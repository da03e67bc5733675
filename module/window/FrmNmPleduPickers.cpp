// The plan window's four look-up buttons: each handler writes its query line by line and
// hands the button's request to the value-list dialog. The code edits open the same
// lists from the keyboard.

#include <cmath>

#include "module/valuelist/ValueListRequest.h"
#include "module/window/FrmNmPledu.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Keys.h"

namespace {

constexpr const char16_t* kNoEmployee = u"Debe seleccionar el Empleado";
constexpr const char16_t* kNoSource = u"Debe seleccionar fuente de datos";
constexpr const char16_t* kFractionalEmployee = u"El código del empleado debe ser un número entero";

// The current company, as SQL takes it: decimal digits, no quotes.
UnicodeString CompanyCode() { return IntToStr(App().Tag()); }

// The employee code of the current plan as a decimal integer. Codes are integral; a
// fractional one is refused rather than cut, and no locale's decimal comma reaches SQL.
UnicodeString EmployeeCode(const TField& field) {
  const double code = field.AsFloat();
  if (!std::isfinite(code) || std::trunc(code) != code || std::fabs(code) > 9.0e15)
    throw Exception(kFractionalEmployee);
  return IntToStr(static_cast<int64_t>(code));
}

void Lines(TYPField& button, std::initializer_list<UnicodeString> lines) {
  button.SQL().Clear();
  for (const UnicodeString& line : lines) button.SQL().Add(line);
}

}  // namespace

void TFrmNmPledu::YPFCodEmplClick(TComponent*) {
  Lines(*YPFCodEmpl,
        {u"SELECT C.NRO_CONT,C.COD_EMPL,B.NOM_EMPL,B.APE_EMPL,B.COD_INTE",
         u"  FROM NM_CONTR C, BI_EMPLE B", u" WHERE B.COD_EMPR = C.COD_EMPR AND",
         u"       B.COD_EMPL = C.COD_EMPL AND", u"       C.COD_EMPR = " + CompanyCode()});
  EjecutarLupa(*YPFCodEmpl);
}

void TFrmNmPledu::YPField1Click(TComponent*) {
  const TDataSet* plans = YPField1->DataSet();
  const TField* employee = plans ? plans->FieldByName(u"COD_EMPL") : nullptr;
  if (!employee || employee->IsNull()) throw Exception(kNoEmployee);
  if (RadioGroup1->ItemIndex() < 0) throw Exception(kNoSource);
  const UnicodeString company = u" WHERE COD_EMPR = " + CompanyCode();
  const UnicodeString employeeLine = u"   AND COD_EMPL = " + EmployeeCode(*employee);
  if (RadioGroup1->ItemIndex() == 0)
    Lines(*YPField1, {u"SELECT COD_EMPL AS COD_FAMI, NOM_EMPL AS NOM_FAMI, APE_EMPL AS APE_FAMI",
                      u"  FROM BI_EMPLE ", company, employeeLine});
  else
    Lines(*YPField1,
          {u"SELECT  COD_FAMI, NOM_FAMI , APE_FAMI", u"  FROM BI_FAMIL ", company, employeeLine});
  EjecutarLupa(*YPField1);
}

void TFrmNmPledu::YPField2Click(TComponent*) {
  Lines(*YPField2, {u"SELECT  COD_TERC, NOM_TERC , APE_TERC", u"  FROM GN_TERCE ",
                    u" WHERE COD_EMPR = " + CompanyCode()});
  EjecutarLupa(*YPField2);
}

void TFrmNmPledu::YPField3Click(TComponent*) {
  Lines(*YPField3, {u"SELECT  COD_CONC, NOM_CONC", u"  FROM NM_CONCE ",
                    u" WHERE COD_EMPR = " + CompanyCode()});
  EjecutarLupa(*YPField3);
}

std::vector<std::pair<TDBEdit*, TYPField*>> TFrmNmPledu::codeEdits() const {
  return {{DBEdtNroCont, YPFCodEmpl},
          {DBEdtCodEmpl, YPFCodEmpl},
          {DBEdit2, YPField1},
          {DBEdit5, YPField2},
          {DBEdit7, YPField3}};
}

void TFrmNmPledu::bindCodeEdits() {
  for (const auto& [edit, button] : codeEdits())
    edit->OnKeyDown = [this](TComponent* sender, uint16_t& key, const TShiftState& shift) {
      CodeEditKeyDown(sender, key, shift);
    };
}

void TFrmNmPledu::CodeEditKeyDown(TComponent* Sender, uint16_t& Key, const TShiftState& Shift) {
  if (!IsDropDownKey(Key, Shift)) return;
  for (const auto& [edit, button] : codeEdits()) {
    if (edit != Sender) continue;
    Key = 0;
    button->Click();
    return;
  }
}
