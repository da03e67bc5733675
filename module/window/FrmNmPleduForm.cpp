// The plan window's record form: every control with its parent, bounds, caption or data
// field, colour, state and place in the tab order, and the grid's columns.

#include "module/window/FrmNmPledu.h"

#include "platform/vcl/Place.h"

namespace {

// The form's grey for names and protected fields.
constexpr TColor kGrey = 15329769;

}  // namespace

// Called from the constructor. A control needs its parent first, so Panel1 and each group box are
// made before what they hold. Tab numbers count within one parent: those in ScBFrm run from Panel1
// at 0 to GroupBox5 at 7, and start at 0 again inside each box. The look-up buttons get their
// dataset later, in FormCreate.
void TFrmNmPledu::buildRecordForm() {
  auto label = [this](const char16_t* name, TWinControl* parent, TBounds b,
                      const char16_t* caption) {
    // Bounds are left, top, width, height: DBEdtNroCont at {16, 24, 76, 22} ends at 92, and
    // YNotas1 beside it starts at 94.
    TLabel* l = PlaceControl<TLabel>(this, name, parent, b);
    l->setCaption(caption);
    return l;
  };
  // A data edit on `field` of the form's data source (or `source`), at `tab` in its parent.
  auto edit = [this](const char16_t* name, TWinControl* parent, TBounds b, const char16_t* field,
                     int tab, TDataSource* source = nullptr) {
    TDBEdit* e = PlaceControl<TDBEdit>(this, name, parent, b);
    // dtsFrm() gets the plan dataset in FormCreate, after the edits are bound to it. Only DBEdit1
    // and DBEdit6 name DataSource1 instead, which the constructor binds to the same dataset.
    e->setDataSource(source ? source : dtsFrm());
    e->setDataField(field);
    e->setTabOrder(tab);
    return e;
  };
  auto grey = [](TDBEdit* e, bool readOnly) {
    // The colour and the lock are separate: the employee's name edits turn grey but are not made
    // read-only here.
    e->setColor(kGrey);
    e->setReadOnly(readOnly);
    return e;
  };
  auto group = [this](const char16_t* name, TBounds b, const char16_t* caption, int tab) {
    TGroupBox* g = PlaceControl<TGroupBox>(this, name, ScBFrm(), b);
    g->setCaption(caption);
    g->setTabOrder(tab);
    return g;
  };
  auto lookupButton = [this](const char16_t* name, TWinControl* parent, TBounds b) {
    TYPField* button = PlaceControl<TYPField>(this, name, parent, b);
    button->setFlat(true);
    return button;
  };
  // A button's value-list request: caption, Tag, columns taken with their fields,
  // column titles and database name. The target dataset is bound at creation.
  auto request = [](TYPField* button, const char16_t* title, int tag,
                    std::initializer_list<std::pair<const char16_t*, const char16_t*>> taken,
                    std::initializer_list<const char16_t*> titles, const char16_t* database) {
    button->setTitulo(title);
    button->setTag(tag);
    // Both lists grow in step, so entry i of Variables and entry i of Destino form a pair: a
    // column of the query and the plan field it goes to. A column named here must appear under
    // that name in the query the button's handler writes.
    for (const auto& [variable, destination] : taken) {
      button->Variables().Add(variable);
      button->Destino().Add(destination);
    }
    // Titles follow the columns of the query, not the pairs above: YPFCodEmpl selects five columns
    // and has five titles, yet takes only two.
    for (const char16_t* t : titles) button->Titulos().Add(t);
    button->setDataBaseName(database);
  };

  Panel1 = PlaceControl<TPanel>(this, u"Panel1", ScBFrm(), {3, 3, 683, 62});
  Panel1->setBevelInner(TBevelCut::bvRaised);
  Panel1->setBevelOuter(TBevelCut::bvLowered);
  Panel1->setTabOrder(0);
  LblNroCont = label(u"LblNroCont", Panel1, {16, 8, 64, 14}, u"Nro. Contrato");
  // Locked against typing; NRO_CONT is among the fields of the YPFCodEmpl request, together with
  // COD_EMPL, so that contract and employee come from one row.
  DBEdtNroCont = grey(edit(u"DBEdtNroCont", Panel1, {16, 24, 76, 22}, u"NRO_CONT", 0), true);
  // Goes by the employee, unlike the window's own notes, whose key is company and plan; its
  // dataset and user code come in FormCreate.
  YNotas1 = PlaceControl<TYNotas>(this, u"YNotas1", Panel1, {94, 23, 24, 24});
  YNotas1->setFlat(true);
  YNotas1->setTituloForma(u"Libro Liquidación Mesada Pensional");
  YNotas1->setForma(u"YPnLibme");
  YNotas1->setCampo(u"COD_EMPL");
  LblCodEmpl = label(u"LblCodEmpl", Panel1, {118, 8, 63, 14}, u"Identificación");
  DBEdtCodEmpl = edit(u"DBEdtCodEmpl", Panel1, {118, 24, 65, 22}, u"COD_EMPL", 1);
  Label3 = label(u"Label3", Panel1, {184, 8, 43, 14}, u"Nombres");
  DBEdtDtfNmbEmpl =
      grey(edit(u"DBEdtDtfNmbEmpl", Panel1, {184, 24, 154, 22}, u"DtfNmbEmpl", 2), false);
  Label4 = label(u"Label4", Panel1, {338, 8, 44, 14}, u"Apellidos");
  DBEdtDtfApeEmpl =
      grey(edit(u"DBEdtDtfApeEmpl", Panel1, {338, 24, 154, 22}, u"DtfApeEmpl", 3), false);
  Label5 = label(u"Label5", Panel1, {492, 8, 58, 14}, u"Cod. Interno");
  DBEdtDtfCodInte =
      grey(edit(u"DBEdtDtfCodInte", Panel1, {492, 24, 64, 22}, u"DtfCodInte", 4), true);
  YPFCodEmpl = lookupButton(u"YPFCodEmpl", Panel1, {557, 23, 24, 24});
  request(YPFCodEmpl, u" Lista de Empleados", 1,
          {{u"NRO_CONT", u"NRO_CONT"}, {u"COD_EMPL", u"COD_EMPL"}},
          {u"Nro. Contrato", u"Identificación", u"Nombres", u"Apellidos", u"Cod. Interno"},
          u"DBYanuva");
  YPFCodEmpl->setHint(u"Lupa Ayuda Empleados");
  YPFCodEmpl->OnClick = [this](TComponent* sender) { YPFCodEmplClick(sender); };
  Label1 = label(u"Label1", Panel1, {585, 8, 53, 14}, u"Secuencial");
  // The key that, with the company, identifies a plan, so it is shown but not typed.
  DBEdit1 = grey(edit(u"DBEdit1", Panel1, {582, 24, 66, 22}, u"RMT_PLED", 5, DataSource1), true);

  GroupBox1 = group(u"GroupBox1", {24, 68, 535, 79}, u"  Beneficiario  ", 1);
  Label2 = label(u"Label2", GroupBox1, {8, 16, 63, 14}, u"Identificación");
  DBEdit2 = edit(u"DBEdit2", GroupBox1, {8, 32, 72, 22}, u"COD_BENE", 0);
  Label12 = label(u"Label12", GroupBox1, {86, 16, 43, 14}, u"Nombres");
  DBEdit8 = edit(u"DBEdit8", GroupBox1, {80, 32, 159, 22}, u"DtfNomBeneficiario", 1);
  Label13 = label(u"Label13", GroupBox1, {243, 16, 44, 14}, u"Apellidos");
  DBEdit9 = edit(u"DBEdit9", GroupBox1, {240, 32, 152, 22}, u"DtfApeBeneficiario", 2);
  YPField1 = lookupButton(u"YPField1", GroupBox1, {392, 32, 24, 24});
  // One set of pairs serves both sources: for employees YPField1Click selects COD_EMPL, NOM_EMPL
  // and APE_EMPL under the aliases COD_FAMI, NOM_FAMI and APE_FAMI.
  request(YPField1, u" Lista de Valores", 0,
          {{u"COD_FAMI", u"COD_BENE"},
           {u"NOM_FAMI", u"DtfNomBeneficiario"},
           {u"APE_FAMI", u"DtfApeBeneficiario"}},
          {u"Identificación", u"Nombres", u"Apellidos"}, u"DbYanuva");
  YPField1->OnClick = [this](TComponent* sender) { YPField1Click(sender); };
  RadioGroup1 = PlaceControl<TRadioGroup>(this, u"RadioGroup1", GroupBox1, {426, 10, 102, 63});
  RadioGroup1->setCaption(u"  Fuente Datos  ");
  TStringList sources;
  // The order carries meaning: YPField1Click reads item 0 as employees (BI_EMPLE), a higher one as
  // family members (BI_FAMIL), and refuses -1, no choice.
  sources.Add(u"Empleados");
  sources.Add(u"Familiares");
  RadioGroup1->setItems(sources);
  // Set after the items, since index 1 needs two of them to point at.
  RadioGroup1->setItemIndex(1);
  RadioGroup1->setTabOrder(3);

  Label7 = label(u"Label7", ScBFrm(), {576, 86, 72, 14}, u"Fecha de Pago");
  DBEdit4 = edit(u"DBEdit4", ScBFrm(), {576, 102, 74, 22}, u"FEC_PAGO", 2);
  YsFecha1 = PlaceControl<TYsFecha>(this, u"YsFecha1", ScBFrm(), {649, 101, 24, 24});
  YsFecha1->setFlat(true);
  // Same field and data source as DBEdit4, so the date button and the edit work on one value.
  YsFecha1->setDatField(u"FEC_PAGO");
  YsFecha1->setDataSource(dtsFrm());

  GroupBox2 = group(u"GroupBox2", {24, 154, 425, 66}, u"  Tercero  ", 3);
  Label8 = label(u"Label8", GroupBox2, {8, 15, 63, 14}, u"Identificación");
  DBEdit5 = edit(u"DBEdit5", GroupBox2, {8, 32, 72, 22}, u"COD_TERC", 0);
  Label10 = label(u"Label10", GroupBox2, {85, 16, 43, 14}, u"Nombres");
  DBEdit10 = edit(u"DBEdit10", GroupBox2, {81, 32, 158, 22}, u"DtfNomTercero", 1);
  Label11 = label(u"Label11", GroupBox2, {241, 16, 44, 14}, u"Apellidos");
  DBEdit11 = edit(u"DBEdit11", GroupBox2, {240, 32, 152, 22}, u"DtfApeTercero", 2);
  YPField2 = lookupButton(u"YPField2", GroupBox2, {393, 31, 24, 24});
  request(YPField2, u" Lista de Valores", 0,
          {{u"COD_TERC", u"COD_TERC"},
           {u"NOM_TERC", u"DtfNomTercero"},
           {u"APE_TERC", u"DtfApeTercero"}},
          {u"Identificación", u"Nombres", u"Apellidos"}, u"DbYanuva");
  YPField2->OnClick = [this](TComponent* sender) { YPField2Click(sender); };

  GroupBox4 = group(u"GroupBox4", {464, 154, 132, 65}, u"  Valor Plan  ", 4);
  DBEdit3 = edit(u"DBEdit3", GroupBox4, {15, 24, 103, 22}, u"VAL_PLAN", 0);
  Label6 = label(u"Label6", ScBFrm(), {622, 168, 44, 14}, u"Indicador");
  DBEdit6 =
      grey(edit(u"DBEdit6", ScBFrm(), {622, 184, 44, 22}, u"IND_OPER", 6, DataSource1), false);
  // A disabled edit takes no focus, so tab number 6 is passed over and the value is display only.
  DBEdit6->setEnabled(false);

  GroupBox3 = group(u"GroupBox3", {24, 228, 425, 66}, u"  Concepto  ", 5);
  Label15 = label(u"Label15", GroupBox3, {16, 16, 33, 14}, u"Código");
  DBEdit7 = edit(u"DBEdit7", GroupBox3, {16, 32, 41, 22}, u"COD_CONC", 0);
  Label17 = label(u"Label17", GroupBox3, {62, 16, 37, 14}, u"Nombre");
  DBEdit12 = edit(u"DBEdit12", GroupBox3, {59, 32, 244, 22}, u"DtfNomConce", 1);
  YPField3 = lookupButton(u"YPField3", GroupBox3, {302, 31, 24, 24});
  request(YPField3, u" Lista de Valores", 0,
          {{u"COD_CONC", u"COD_CONC"}, {u"NOM_CONC", u"DtfNomConce"}}, {u"Código", u"Nombre"},
          u"DbYanuva");
  YPField3->OnClick = [this](TComponent* sender) { YPField3Click(sender); };

  GroupBox5 = group(u"GroupBox5", {464, 228, 132, 66}, u"Número Cuotas", 7);
  DBEdit13 = edit(u"DBEdit13", GroupBox5, {15, 32, 103, 22}, u"NUM_CUOT", 0);

  // Each label's accelerator focuses its edit.
  const std::pair<TLabel*, TDBEdit*> targets[] = {
      {LblNroCont, DBEdtNroCont}, {LblCodEmpl, DBEdtCodEmpl}, {Label3, DBEdtDtfNmbEmpl},
      {Label4, DBEdtDtfApeEmpl},  {Label5, DBEdtDtfCodInte},  {Label1, DBEdit1},
      {Label2, DBEdit2},          {Label7, DBEdit4},          {Label8, DBEdit5},
      {Label6, DBEdit6},          {Label15, DBEdit7},         {Label17, DBEdit12}};
  // The table copies the pointers, so it stands after the last control. Label10 to Label13 are
  // absent and get no focus control here.
  for (const auto& [l, e] : targets) l->setFocusControl(e);
}

void TFrmNmPledu::buildGridColumns() {
  // Each column as wide as its field's display width or its title, whichever is wider.
  TYGridColumns& grid = DBGFrm()->Columns();
  for (const char16_t* field :
       {u"RMT_PLED", u"COD_EMPL", u"DtfNmbEmpl", u"DtfApeEmpl", u"NRO_CONT", u"COD_BENE",
        u"DtfNomBeneficiario", u"DtfApeBeneficiario", u"COD_TERC", u"DtfNomTercero",
        u"DtfApeTercero", u"VAL_PLAN", u"COD_CONC", u"DtfNomConce", u"FEC_PAGO", u"NUM_CUOT"})
    grid.Add(field);
  grid[0]->setReadOnly(true);
}
