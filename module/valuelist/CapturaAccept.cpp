// The value-list dialog's accept: the current row's columns into the values and, while the
// target record is being edited or inserted, into its destination fields.

#include "module/valuelist/Captura.h"
#include "module/valuelist/ValueListRequest.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"

namespace {

// `line` counts from 1: the callers pass i + 1, so an empty first entry is reported as "Linea
// (1)".
UnicodeString EmptyVariableLine(int line) {
  return u"[Error en VARIABLES][Linea (" + IntToStr(line) + u") vacia ]";
}
UnicodeString MissingVariable(const UnicodeString& variable) {
  return u"[Error en VARIABLES][no existe variable <" + variable + u"> en Query ]";
}
UnicodeString EmptyDestinationLine(int line) {
  return u"[Error en DESTINO][Linea (" + IntToStr(line) + u") vacia ]";
}
UnicodeString MissingLookUpField(const TYPField& button) {
  return u" Error de parametrización de componente [" + button.Name() + u"] campo LookUpField [" +
         button.LookUpField() + u"] no encontrado en query de consulta ";
}

// The first field of `dataSet` whose name, upper-cased and trimmed, is `name`.
TField* FieldNamed(const TDataSet& dataSet, const UnicodeString& name) {
  // Only the dataset's side is normalised, so `name` must come in trimmed and upper-cased already:
  // a field "nit " matches "NIT", but never "nit".
  for (int i = 0; i < dataSet.FieldCount(); ++i)
    if (Trim(UpperCase(dataSet.Fields(i)->FieldName())) == name) return dataSet.Fields(i);
  return nullptr;
}

// Puts a field's Tag back when it goes out of scope, also on an error.
class RaisedTag {
 public:
  // A Tag of 5 reads 1005 during the write. The old value is kept and put back, not computed by
  // subtraction, so it returns to 5 even if the write changed the Tag.
  explicit RaisedTag(TField& field) : field_(field), kept_(field.Tag()) {
    field_.setTag(kept_ + 1000);
  }
  ~RaisedTag() { field_.setTag(kept_); }
  RaisedTag(const RaisedTag&) = delete;
  RaisedTag& operator=(const RaisedTag&) = delete;

 private:
  TField& field_;
  const intptr_t kept_;
};

}  // namespace

// FVariables and FDestino are read in step by index, so with a target there must be a destination
// for each variable. A stop on an error undoes nothing: values and fields of the earlier lines
// stay as copied.
void TCaptura::BitBtnAceptarClick(TComponent*) {
  TDataSet* target = FDataSet();
  for (int i = 0; i < FVariables->Count(); ++i) {
    const UnicodeString variable = Trim(UpperCase((*FVariables)[i]));
    if (variable.isEmpty()) {
      ShowMessage(EmptyVariableLine(i + 1));
      return;
    }
    FVariables->setString(i, variable);
    if (target && !FieldNamed(*CdsTmp, variable)) {
      ShowMessage(MissingVariable(variable));
      return;
    }
    const UnicodeString value = CdsTmp->FieldByName(variable)->AsString();
    FValores->Add(value);
    if (!target) continue;

    const UnicodeString destination = Trim(UpperCase((*FDestino)[i]));
    FDestino->setString(i, destination);
    if (destination.isEmpty()) {
      ShowMessage(EmptyDestinationLine(i + 1));
      return;
    }
    // A target that is only being browsed is not written, yet its values are still collected in
    // FValores.
    if (target->State() != TDataSetState::dsEdit && target->State() != TDataSetState::dsInsert)
      continue;
    // The button gets its value before the field is written, so whatever the write sets off
    // already finds the new one.
    takeLookUpValue();
    writeDestination(destination, value);
  }
}

void TCaptura::takeLookUpValue() {
  if (!gPFieldActual) return;
  TYPField& button = *gPFieldActual;
  const UnicodeString field = Trim(button.LookUpField());
  if (button.LookUpField().isEmpty()) {
    button.setLookUpValue(u"");
    return;
  }
  for (int i = 0; i < CdsTmp->FieldCount(); ++i) {
    if (SameText(CdsTmp->Fields(i)->FieldName(), field)) {
      button.setLookUpValue(CdsTmp->Fields(i)->AsString());
      return;
    }
  }
  // The error is handed to the application's handler and not thrown, so the accept goes on to
  // write the destination field.
  Application->HandleException(Exception(MissingLookUpField(button)));
}

void TCaptura::writeDestination(const UnicodeString& destination, const UnicodeString& value) {
  TField& field = *FDataSet()->FieldByName(destination);
  RaisedTag raised(field);
  field.setAsString(value);
}
