/*
 * Runs a request on the single Captura dialog, found by name. The list is first opened on a
 * condition that no row meets, which yields the columns, and ShowModal then blocks while the
 * dialog's handlers fetch rows, read the globals defined here and fill FValores. A button's
 * request sets FBoAbrir and gPFieldActual before joining the general path. Scope objects close the
 * list and clear the borrowed pointers on every way out, exceptions included.
 */
#include "module/valuelist/ValueListRequest.h"

#include "module/valuelist/Captura.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

bool gBoDobleClic = false;
const TStringList* gSlTitulos = nullptr;
TYPField* gPFieldActual = nullptr;
UnicodeString gStBusqueda;

namespace {

constexpr const char16_t* kNoDialog = u"El diálogo de valores Captura no existe";

TCaptura& Dialog() {
  // A component of that name but another class also gives null here, and is reported as missing.
  auto* dialog = dynamic_cast<TCaptura*>(FindGlobalComponent(u"Captura"));
  if (!dialog) throw Exception(kNoDialog);
  return *dialog;
}

bool HasWhere(const TStringList& sql) {
  for (int i = 0; i < sql.Count(); ++i)
    if (UpperCase(sql[i]).view().find(u"WHERE") != std::u16string_view::npos) return true;
  return false;
}

// The request's borrowed objects are forgotten when it ends, so that none outlives it.
struct RequestScope {
  SClientDataSet& list;
  ~RequestScope() {
    list.Close();
    gSlTitulos = nullptr;
  }
};

}  // namespace

bool EjecutarLupa(TYPField& button) {
  TCaptura& dialog = Dialog();
  dialog.FBoAbrir = button.Tag() == 0;
  gPFieldActual = &button;
  struct ButtonScope {
    ~ButtonScope() { gPFieldActual = nullptr; }
  } buttonScope;
  return CapturarValores(button.RemoteServer(), button.DataSet(), button.SQL(), button.Variables(),
                         button.Destino(), button.Valores(), button.Titulos(), button.Titulo());
}

bool CapturarValores(TRemoteConnection* connection, TDataSet* target, const TStringList& sql,
                     const TStringList& variables, const TStringList& destinations,
                     TStringList& values, const TStringList& titles, const UnicodeString& caption) {
  TCaptura& dialog = Dialog();
  bool result = false;
  gBoDobleClic = false;
  dialog.FVariables->Clear();
  dialog.FValores->Clear();
  dialog.FDestino->Clear();
  for (int i = 0; i < variables.Count(); ++i) dialog.FVariables->Add(variables[i]);
  for (int i = 0; i < destinations.Count(); ++i) dialog.FDestino->Add(destinations[i]);
  dialog.setFDataSet(target);
  dialog.setCaption(caption);

  SClientDataSet& list = *dialog.CdsTmp;
  RequestScope scope{list};
  list.setRemoteServer(connection);
  list.setCommandText(u"");
  list.setCommandText(sql.Text());
  TYSDBQbe& qbe = *dialog.YSDBQbe1;
  qbe.SetDataset(&list);
  gSlTitulos = &titles;
  // The tag tells how a condition is joined on: SQL with a WHERE line gets " AND 1=0" below, other
  // SQL " WHERE 1=0".
  qbe.setTag(HasWhere(sql) ? 1 : 0);

  TFormatSettings& format = FormatSettings();
  if (Trim(format.ShortDateFormat).isEmpty()) format.ShortDateFormat = u"dd/MM/yyyy";
  qbe.setFormatoFecha(format.ShortDateFormat);
  qbe.setSQLUpperCase(true);
  qbe.Inicializar(false);
  qbe.Yquery(qbe.Tag() == 1 ? u" AND 1=0" : u" WHERE 1=0");
  dialog.DBGrid1->setEnabled(true);

  const TModalResult modal = dialog.ShowModal();
  // Close() in a modal form leaves a cancel result, so a double-click is recognised by its flag.
  result = modal == mrOk || gBoDobleClic;
  if (dialog.FValores->Count() > 0) {
    values.Clear();
    for (int i = 0; i < dialog.FValores->Count(); ++i) values.Add((*dialog.FValores)[i]);
  }
  return result;
}
