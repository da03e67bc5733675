// The value-list dialog's form: every component with its parent, bounds, settings, place
// in the tab order and bound events.

#include "module/AccessibleNames.h"
#include "module/valuelist/Captura.h"
#include "module/valuelist/YanuvaLogo.h"
#include "platform/vcl/Place.h"
#include "suite/controls/YPField.h"

namespace {

// The window system's colours the dialog's grid asks for, as the classic desktop has
// them: the info background and the highlight.
constexpr TColor kInfoBackground = 0xE1FFFF;
// A TColor holds blue, green and red from the high byte down: 0xD77800 is blue 0xD7, green 0x78
// and red 0.
constexpr TColor kHighlight = 0xD77800;
constexpr const char16_t* kFont = u"MS Sans Serif";

}  // namespace

TCaptura::TCaptura(TComponent* owner) : TForm(owner) {
  buildForm();
  NameControls(*this, accessiblenames::kValueList);
  FVariables = std::make_unique<TStringList>();
  FValores = std::make_unique<TStringList>();
  FDestino = std::make_unique<TStringList>();
}

TCaptura::~TCaptura() = default;

// Without passing the notice on, a target dataset freed elsewhere would leave FDataSet() dangling;
// with it, the accept finds null and only collects values.
void TCaptura::Notification(TComponent* component, bool removing) {
  TForm::Notification(component, removing);
  dataSet_.notified(component, removing);
}

void TCaptura::buildForm() {
  setName(u"Captura");
  setCaption(u";");
  setBorderStyle(TFormBorderStyle::bsDialog);
  setPosition(TPosition::poScreenCenter);
  setClientWidth(721);
  setClientHeight(409);
  setFontName(kFont);
  setFontHeight(-11);
  // The clerk types at once what he looks for: the list opens in the incremental search.
  OnShow = [this](TComponent* sender) {
    FormShow(sender);
    edtBusqueda->SetFocus();
  };

  auto label = [this](const char16_t* name, TWinControl* parent, TBounds b,
                      const UnicodeString& caption) {
    auto* l = PlaceControl<TLabel>(this, name, parent, b);
    l->setCaption(caption);
    return l;
  };
  auto button = [this](const char16_t* name, TBounds b, const UnicodeString& caption) {
    auto* bb = PlaceControl<TBitBtn>(this, name, Panel2, b);
    bb->setCaption(caption);
    return bb;
  };

  CdsTmp = new SClientDataSet(this);
  CdsTmp->setName(u"CdsTmp");
  CdsTmp->setProviderName(u"DtsPTemporal");
  CdsTmp->Company = 0;
  CdsTmp->SAuditFields = false;
  CdsTmp->AfterOpen = [this](TDataSet& dataSet) { CdsTmpAfterOpen(dataSet); };
  Datos1 = new TDataSource(this);
  Datos1->setName(u"Datos1");
  Datos1->setDataSet(CdsTmp);
  Datos1->OnDataChange = [this](TDataSource& source, TField* field) {
    Datos1DataChange(source, field);
  };

  Label3 = label(u"Label3", this, {13, 7, 33, 13}, u"Campo");
  Label4 = label(u"Label4", this, {203, 7, 106, 13}, u"Busqueda Incremental");
  Label5 = label(u"Label5", this, {560, 7, 93, 13}, u"Busqueda por Valor");
  CmbCampos = PlaceControl<TYsCmbCodigo>(this, u"CmbCampos", this, {13, 23, 190, 21});
  CmbCampos->setDropDownCount(15);
  CmbCampos->OnClick = [this](TComponent* sender) { CmbCamposClick(sender); };
  edtBusqueda = PlaceControl<TEdit>(this, u"edtBusqueda", this, {203, 23, 356, 21});
  edtBusqueda->OnChange = [this](TComponent* sender) { edtBusquedaChange(sender); };
  edtBusqueda->OnKeyPress = [this](TComponent* sender, char16_t& key) {
    edtBusquedaKeyPress(sender, key);
  };
  edtValor = PlaceControl<TEdit>(this, u"edtValor", this, {560, 23, 121, 21});
  for (TEdit* search : {edtBusqueda, edtValor})
    search->OnKeyDown = [this](TComponent* sender, uint16_t& key, const TShiftState& shift) {
      SearchKeyDown(sender, key, shift);
    };
  SpeedButton1 = PlaceControl<TSpeedButton>(this, u"SpeedButton1", this, {681, 19, 28, 28});
  SpeedButton1->setFlat(true);
  SpeedButton1->setGlyph(TYPField::Glyph());
  SpeedButton1->setNumGlyphs(TYPField::NumGlyphs());
  SpeedButton1->OnClick = [this](TComponent* sender) { SpeedButton1Click(sender); };

  DBGrid1 = PlaceControl<TYanuvaDBgrid>(this, u"DBGrid1", this, {13, 50, 546, 327});
  DBGrid1->setDataSource(Datos1);
  DBGrid1->setDefaultDrawing(false);
  DBGrid1->setOptions({TDBGridOption::dgAlwaysShowEditor, TDBGridOption::dgTitles,
                       TDBGridOption::dgIndicator, TDBGridOption::dgColumnResize,
                       TDBGridOption::dgColLines, TDBGridOption::dgRowLines, TDBGridOption::dgTabs,
                       TDBGridOption::dgConfirmDelete, TDBGridOption::dgCancelOnExit});
  DBGrid1->setColorFilaA(clWhite);
  DBGrid1->setColorFilaB(kInfoBackground);
  DBGrid1->setColorFoco(kHighlight);
  // The names fill the list's width rather than leaving most of it empty.
  DBGrid1->setTextColumnsFill(true);
  DBGrid1->OnDblClick = [this](TComponent* sender) { DBGrid1DblClick(sender); };
  YNavegador1 = PlaceControl<TYNavegador>(this, u"YNavegador1", this, {291, 378, 268, 28});
  YNavegador1->setDataSource(Datos1);
  YNavegador1->setVisibleButtons(
      {TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext, TNavigateBtn::nbLast});
  YNavegador1->setFlat(true);

  Panel2 = PlaceControl<TPanel>(this, u"Panel2", this, {565, 50, 145, 148});
  Panel2->setBevelOuter(TBevelCut::bvLowered);
  BitBtnAceptar = button(u"BitBtnAceptar", {26, 13, 92, 29}, u"Aceptar");
  BitBtnAceptar->setDefault(true);
  BitBtnAceptar->setModalResult(mrOk);
  // The result is OK before the handler runs, so that the dialog closes as accepted also
  // when the handler stops on an error.
  BitBtnAceptar->OnClick = [this](TComponent* sender) {
    setModalResult(mrOk);
    BitBtnAceptarClick(sender);
  };
  BitBtn2 = button(u"BitBtn2", {26, 44, 92, 29}, u"Cancelar");
  BitBtn2->setCancel(true);
  BitBtn2->setModalResult(mrCancel);
  YSDBQbe1 = PlaceControl<TYSDBQbe>(this, u"YSDBQbe1", Panel2, {26, 76, 92, 29});
  YSDBQbe1->setCaption(u"Query     ");
  YSDBQbe1->setHint(u"Query By Example");
  YSDBQbe1->setFlat(true);
  YSDBQbe1->setPermiteFiltro(false);
  YSDBQbe1->setRefrescar(true);
  YSDBQbe1->setSQLUpperCase(true);
  BitBtn3 = button(u"BitBtn3", {26, 107, 92, 29}, u"Ayuda");

  sistemas = PlaceControl<TPanel>(this, u"sistemas", this, {565, 199, 145, 117});
  sistemas->setBevelOuter(TBevelCut::bvLowered);
  ImgYanuva = PlaceControl<TImage>(this, u"ImgYanuva", sistemas, {3, 15, 138, 48});
  ImgYanuva->setPicture(YanuvaLogo());
  ImgYanuva->setStretch(true);
  ImgYanuva->setHint(u"Acerca de Yanuva");
  LblVersion = label(u"LblVersion", sistemas, {39, 83, 67, 12}, u"Versión 14 2013");
  LblVersion->setFontName(u"Arial");
  LblVersion->setFontHeight(-9);
  LblVersion->setFontColor(clNavy);
  LblVersion->setAlignment(TAlignment::taCenter);
  LblNmVersion = label(u"LblNmVersion", sistemas, {48, 94, 49, 11}, u"by Tesmira");
  LblNmVersion->setFontName(u"Arial");
  LblNmVersion->setFontHeight(-9);
  LblNmVersion->setFontColor(clNavy);
  LblNmVersion->setFontBold(true);
  LblNmVersion->setFontItalic(true);

  // The tab order, each parent's controls from 0.
  TWinControl* const order[] = {Panel2,   sistemas,    CmbCampos, edtBusqueda,
                                edtValor, YNavegador1, DBGrid1};
  for (int i = 0; i < 7; ++i) order[i]->setTabOrder(i);
  BitBtnAceptar->setTabOrder(0);
  BitBtn2->setTabOrder(1);
  BitBtn3->setTabOrder(2);
}
