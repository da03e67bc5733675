#include "suite/base/FormaMaestro.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QWidget>

#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Place.h"
#include "suite/base/ExcelExportCommand.h"
#include "suite/base/FormShortcuts.h"
#include "suite/base/FormStatement.h"
#include "suite/base/FormStatusLink.h"
#include "suite/base/FormaMaestroTexts.h"
#include "suite/base/ReportDateRange.h"
#include "suite/base/ReportDateRangeTexts.h"
#include "suite/base/ReportStatement.h"
#include "suite/base/ToolGlyphs.h"

namespace {

// The frame's sizes: the top row, and the working area below it.
constexpr int kTopHeight = 65;
constexpr int kMenuHeight = 41;
constexpr int kAuditHeight = 20;
constexpr int kStatusHeight = 20;
constexpr int kPageFrame = 4;
constexpr int kTabRow = 24;
constexpr int kViewMargin = 6;

// The records' date that the reports command's range applies to: the payment date.
constexpr const char16_t* kReportDateField = u"FEC_PAGO";

// The component belongs to `owner`, which frees it, so the pointers kept by the window are not
// deleted one by one.
template <class T>
T* Make(TComponent* owner, const char16_t* name) {
  auto* component = new T(owner);
  component->setName(name);
  return component;
}

bool editing(const TDataSet* data) {
  return data &&
         (data->State() == TDataSetState::dsEdit || data->State() == TDataSetState::dsInsert);
}

// The selector's change event is held back while this lives: a change made by code is no
// clerk's choice.
class ChangeEventHeld {
 public:
  explicit ChangeEventHeld(TYsCmbCodigo& combo)
      : combo_(combo), held_(std::exchange(combo.OnChange, nullptr)) {}
  ~ChangeEventHeld() { combo_.OnChange = std::move(held_); }
  ChangeEventHeld(const ChangeEventHeld&) = delete;
  ChangeEventHeld& operator=(const ChangeEventHeld&) = delete;

 private:
  TYsCmbCodigo& combo_;
  TNotifyEvent held_;
};

TSpeedButton* ToolButton(TComponent* owner, const char16_t* name, TWinControl* parent, int left,
                         ToolGlyph glyph, const char16_t* hint) {
  auto* button = PlaceControl<TSpeedButton>(owner, name, parent, {left, 8, 25, 25});
  button->setFlat(true);
  button->setGlyph(DrawToolGlyph(glyph));
  // The bitmap is read as two pictures side by side, one for each button state.
  button->setNumGlyphs(2);
  button->setHint(hint);
  return button;
}

}  // namespace

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* owner)
    : TfrmFormaMaestro(owner, UnicodeString(u"frmFormaMaestro")) {}

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* owner, const UnicodeString& name) : TForm(owner) {
  setName(name);
  build();
}

// The link borrows the two labels and the data source. Those are freed with the window's
// components in the base destructor, which runs after this body, so the link has to go first.
TfrmFormaMaestro::~TfrmFormaMaestro() { delete statusLink_; }

void TfrmFormaMaestro::build() {
  setClientWidth(817);
  setClientHeight(467);
  // The suite's forms are laid out for this face at 8 points (11 pixels).
  setFontName(u"MS Sans Serif");
  setFontHeight(-11);
  dcomCnction_ = Make<SDCOMConnection>(this, u"DCOMCnction");
  cdsGnEmpre_ = Make<SClientDataSet>(this, u"CdsGnEmpre");
  cdsGnEmpre_->setProviderName(u"DtsPGnEmpre");
  cdsGnEmpre_->setRemoteServer(dcomCnction_);
  cdsTrabajo_ = Make<SWorkDataSet>(this, u"CdsTrabajo");
  cdsTrabajo_->setProviderName(u"DtsPTrabajo");
  cdsTrabajo_->setRemoteServer(dcomCnction_);
  dtsFrm_ = Make<TDataSource>(this, u"dtsFrm");
  buildMenu();
  buildToolbar();
  buildPages();
  statusLink_ = new FormStatusLink(*lblStatus_, *lblAuditor_);
  statusLink_->setDataSource(dtsFrm_);
  statusLink_->setQbe(dbQbe1_);
  dbQbe1_->OnFilterChange = [this](TComponent*) { statusLink_->refresh(); };
}

void TfrmFormaMaestro::buildMenu() {
  mainMenu_ = Make<TMainMenu>(this, u"MainMenu1");
  auto item = [this](const char16_t* name, const char16_t* caption, TMenuItem* parent) {
    auto* entry = Make<TMenuItem>(this, name);
    entry->setCaption(caption);
    parent->Add(entry);
    return entry;
  };
  archivo1_ = item(u"Archivo1", u"&Archivo", mainMenu_->Items());
  imprimir3_ = item(u"Imprimir3", u"&Imprimir", archivo1_);
  prepararPgina1_ = item(u"PrepararPgina1", u"&Preparar página...", archivo1_);
  imprimir1_ = item(u"Imprimir1", u"&Vista preliminar", archivo1_);
  // The key is the window's own shortcut (FormShortcuts.h); the menu shows it.
  quitarFiltro1_ = item(u"QuitarFiltro1", u"&Quitar filtro\tCtrl+Shift+F", archivo1_);
  quitarFiltro1_->OnClick = [this](TComponent*) {
    asCommand([&] { DoCommand(TFormCommand::fcClearFilter); });
  };
  salir1_ = item(u"Salir1", u"&Salir", archivo1_);
  salir1_->OnClick = [this](TComponent*) { Close(); };
  setMenu(mainMenu_);
}

void TfrmFormaMaestro::buildToolbar() {
  gridPanel1_ = PlaceControl<TPanel>(this, u"GridPanel1", this, {0, 0, 817, kTopHeight});
  gridPanel1_->setBevelOuter(TBevelCut::bvNone);
  pnlMenu_ = PlaceControl<TPanel>(this, u"PnlMenu", gridPanel1_, {0, 0, 630, kMenuHeight});
  pnlYanuva_ = PlaceControl<TPanel>(this, u"PnlYanuva", gridPanel1_, {631, 0, 186, kTopHeight});
  imgYanuva_ = PlaceControl<TImage>(this, u"ImgYanuva", pnlYanuva_, {2, 2, 182, 61});
  imgYanuva_->setCenter(true);

  cmbEmpresa_ = PlaceControl<TYsCmbCodigo>(this, u"cmbEmpresa", pnlMenu_, {9, 10, 160, 22});
  cmbEmpresa_->setHint(u"Empresa");
  cmbEmpresa_->OnChange = [this](TComponent* sender) { asCommand([&] { companyChosen(sender); }); };
  yNvgdrFrm_ = PlaceControl<TYNavegador>(this, u"YNvgdrFrm", pnlMenu_, {176, 8, 250, 25});
  yNvgdrFrm_->setDataSource(dtsFrm_);
  yNvgdrFrm_->setFlat(true);
  dbQbe1_ = PlaceControl<TYSDBQbe>(this, u"DBQbe1", pnlMenu_, {432, 8, 25, 25});
  dbQbe1_->setFlat(true);
  dbQbe1_->setGlyph(DrawToolGlyph(ToolGlyph::Query));
  dbQbe1_->setNumGlyphs(2);
  dbQbe1_->setHint(u"Consulta por ejemplo (Ctrl+F)");
  notasYanuva_ = PlaceControl<TYNotas>(this, u"NotasYanuva", pnlMenu_, {460, 8, 25, 25});
  notasYanuva_->setFlat(true);
  notasYanuva_->setHint(u"Notas del registro");
  spbReporte_ = ToolButton(this, u"spbReporte", pnlMenu_, 500, ToolGlyph::Print, u"Imprimir");
  spbPreview_ =
      ToolButton(this, u"spbPreview", pnlMenu_, 528, ToolGlyph::Preview, u"Vista preliminar");
  spExportaExcel_ = ToolButton(this, u"SpExportaExcel", pnlMenu_, 564, ToolGlyph::Spreadsheet,
                               u"Exportar a Excel");
  spExportaExcel_->OnClick = [this](TComponent*) { asCommand([&] { exportGrid(); }); };
  spdBttnReportes_ =
      ToolButton(this, u"SpdBttnReportes", pnlMenu_, 596, ToolGlyph::Reports, u"Reportes");
  spdBttnReportes_->OnClick = [this](TComponent* sender) {
    asCommand([&] { requestReports(sender); });
  };
}

void TfrmFormaMaestro::buildPages() {
  // The panels and pages get only their parents here. Their bounds come from layoutFrame at the
  // end, the same routine that serves every later resize.
  pnlFrmPrncpal_ = Make<TPanel>(this, u"PnlFrmPrncpal");
  pnlFrmPrncpal_->setParent(this);
  pnlFrmPrncpal_->setBevelOuter(TBevelCut::bvNone);
  panel2_ = Make<TPanel>(this, u"Panel2");
  panel2_->setParent(pnlFrmPrncpal_);

  pgCtrlFrm_ = Make<TPageControl>(this, u"PgCtrlFrm");
  pgCtrlFrm_->setParent(panel2_);
  tbShtGrd_ = Make<TTabSheet>(this, u"TbShtGrd");
  tbShtGrd_->setCaption(u"Consulta");
  tbShtGrd_->setPageControl(pgCtrlFrm_);
  tbShtFrm_ = Make<TTabSheet>(this, u"TbShtFrm");
  tbShtFrm_->setCaption(u"Registro");
  tbShtFrm_->setPageControl(pgCtrlFrm_);
  pnlGrdFrm_ = Make<TPanel>(this, u"PnlGrdFrm");
  pnlGrdFrm_->setParent(tbShtGrd_);
  pnlGrdFrm_->setBevelOuter(TBevelCut::bvNone);
  dbgFrm_ = Make<TYanuvaDBgrid>(this, u"DBGFrm");
  dbgFrm_->setParent(pnlGrdFrm_);
  dbgFrm_->setDataSource(dtsFrm_);
  dbgFrm_->setColorFilaA(0x00FFFFFF);
  dbgFrm_->setColorFilaB(0x00F5EFE9);
  dbgFrm_->setColorFoco(0x00E0C8A8);
  // A double click on a plan opens it in the form page.
  dbgFrm_->OnDblClick = [this](TComponent*) { pgCtrlFrm_->setActivePage(tbShtFrm_); };
  scBFrm_ = Make<TScrollBox>(this, u"ScBFrm");
  scBFrm_->setParent(tbShtFrm_);
  // The window starts on the grid page.
  pgCtrlFrm_->setActivePage(tbShtGrd_);

  pnlAuditor_ = Make<TPanel>(this, u"pnlAuditor");
  pnlAuditor_->setParent(panel2_);
  pnlAuditor_->setBevelOuter(TBevelCut::bvLowered);
  lblAuditor_ = PlaceControl<TLabel>(this, u"LblAuditor", pnlAuditor_, {6, 3, 600, 14});
  spdBttnHistorial_ = Make<TSpeedButton>(this, u"SpdBttnHistorial");
  spdBttnHistorial_->setParent(pnlAuditor_);
  spdBttnHistorial_->setFlat(true);
  spdBttnHistorial_->setGlyph(DrawToolGlyph(ToolGlyph::History));
  spdBttnHistorial_->setNumGlyphs(2);
  spdBttnHistorial_->setHint(u"Historial del registro");
  yDatasetLog1_ = Make<TYDatasetLog>(this, u"YDatasetLog1");
  spdBttnHistorial_->OnClick = [this](TComponent*) { asCommand([&] { yDatasetLog1_->Show(); }); };
  pnlStatus_ = Make<TPanel>(this, u"PnlStatus");
  pnlStatus_->setParent(panel2_);
  pnlStatus_->setBevelOuter(TBevelCut::bvLowered);
  lblStatus_ = PlaceControl<TLabel>(this, u"LblStatus", pnlStatus_, {6, 3, 600, 14});
  layoutFrame();
}

// Computes all bounds from the client size, from the outside in, and stops each size at zero for a
// window smaller than its fixed parts. At 817 by 467 the main panel is 402 high and the inner
// panel 815 by 400. The pages get 400 - 20 - 20 = 360, with the audit line at 360 and the status
// line at 380. The sheets are 811 by 332, and the grid and the form's scroll box 799 by 328.
void TfrmFormaMaestro::layoutFrame() {
  const int width = ClientWidth();
  const int height = ClientHeight();
  gridPanel1_->setBounds(0, 0, width, kTopHeight);
  pnlYanuva_->setBounds(631, 0, std::max(width - 631, 0), kTopHeight);
  imgYanuva_->setBounds(2, 2, std::max(pnlYanuva_->Width() - 4, 0), 61);
  const int mainHeight = std::max(height - kTopHeight, 0);
  pnlFrmPrncpal_->setBounds(0, kTopHeight, width, mainHeight);
  const int innerWidth = std::max(width - 2, 0);
  const int innerHeight = std::max(mainHeight - 2, 0);
  panel2_->setBounds(1, 1, innerWidth, innerHeight);
  const int pagesHeight = std::max(innerHeight - kAuditHeight - kStatusHeight, 0);
  pgCtrlFrm_->setBounds(0, 0, innerWidth, pagesHeight);
  pnlAuditor_->setBounds(2, pagesHeight, std::max(width - 6, 0), kAuditHeight);
  spdBttnHistorial_->setBounds(std::max(pnlAuditor_->Width() - 22, 0), 1, 18, 18);
  pnlStatus_->setBounds(2, pagesHeight + kAuditHeight, std::max(width - 6, 0), kStatusHeight);
  // The sheets' area: the page control less its frame and its row of tabs.
  const int sheetWidth = std::max(innerWidth - kPageFrame, 0);
  const int sheetHeight = std::max(pagesHeight - kPageFrame - kTabRow, 0);
  pnlGrdFrm_->setBounds(0, 0, sheetWidth, sheetHeight);
  // The margin is taken off on both sides: 811 - 2 * 6 = 799. The height loses 4, for 2 above and
  // 2 below.
  const int viewWidth = std::max(sheetWidth - 2 * kViewMargin, 0);
  const int viewHeight = std::max(sheetHeight - 4, 0);
  dbgFrm_->setBounds(kViewMargin, 2, viewWidth, viewHeight);
  scBFrm_->setBounds(kViewMargin, 2, viewWidth, viewHeight);
}

void TfrmFormaMaestro::DoCreate() {
  FormCreate(this);
  TForm::DoCreate();
}

void TfrmFormaMaestro::createHandle() {
  TForm::createHandle();
  // The shortcuts are attached to the widget, so they can be installed only after the base class
  // has made it. Errors of DoCommand are caught by the shortcut itself.
  InstallFormShortcuts(widget(), [this](TFormCommand command) { DoCommand(command); });
}

// The common wrapper of the button and combo handlers: an exception ends the action where it was
// raised and is shown to the user. Calls made directly, such as those from FormCreate, are not
// covered and pass their errors on.
template <typename F>
void TfrmFormaMaestro::asCommand(F&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

// Null both when no dataset is attached and when the attached one is not an SClientDataSet, so
// callers test one result for both cases.
SClientDataSet* TfrmFormaMaestro::formDataSet() const {
  return dynamic_cast<SClientDataSet*>(dtsFrm_->DataSet());
}

void TfrmFormaMaestro::FormCreate(TComponent* /*Sender*/) {
  // Every load brings its own sign-on: nothing of an earlier load's user or company stays.
  gStCodiUsua = gStParUsu;
  gStPassUsua = gStParPas;
  gStCodiEmpr = gStParEmp;
  int32_t company = 0;
  Application->setTag(TryStrToInt(gStCodiEmpr, company) ? company : 0);
  if (SClientDataSet* data = formDataSet()) {
    baseStatement_ = data->CommandText();
    yDatasetLog1_->setDataSet(data);
    notasYanuva_->setDataSet(data);
    notasYanuva_->setForma(gStNombProg);
  }
  // The clerk's arrangement of the grid is his, per program.
  dbgFrm_->setSettingsKey(gStNombProg + u"/" + dbgFrm_->Name());
  // A protocol this process cannot reach fails here, not at the first request.
  if (!gStParSrv.isEmpty()) signOn();
  notasYanuva_->setUsuario(gStCodiUsua);
}

// The connection's settings are assigned before Open, and the connection is opened before the
// company dataset that uses it. Without any company the method stops there, and the form's dataset
// is not opened.
void TfrmFormaMaestro::signOn() {
  dcomCnction_->Protocol = gStProtocolo;
  dcomCnction_->Server = gStParSrv;
  dcomCnction_->Alias = gStAliasCnx;
  dcomCnction_->User = gStParUsu;
  dcomCnction_->Password = gStParPas;
  dcomCnction_->Open();
  cdsGnEmpre_->Open();
  if (cdsGnEmpre_->IsEmpty()) return;
  fillCompanies();
  cmbEmpresaChange(this);
}

void TfrmFormaMaestro::fillCompanies() {
  TStringList names, codes;
  int current = 0;
  for (cdsGnEmpre_->First(); !cdsGnEmpre_->Eof(); cdsGnEmpre_->Next()) {
    const int32_t code = cdsGnEmpre_->FieldByName("COD_EMPR")->AsInteger();
    if (code == Application->Tag()) current = names.Count();
    names.Add(cdsGnEmpre_->FieldByName("NOM_EMPR")->AsString());
    codes.Add(IntToStr(code));
  }
  // Filling is no change of company: the caller runs the change itself.
  const ChangeEventHeld held(*cmbEmpresa_);
  cmbEmpresa_->setItemsAndCodes(names, codes);
  cmbEmpresa_->setItemIndex(current);
  // A company asked for but not the user's gives way to his first one, and the window says so.
  const bool fellBack = !gStParEmp.isEmpty() && codes[current] != IntToStr(Application->Tag());
  statusLink_->setNotice(fellBack ? FormStatusLink::companyFallbackText(gStParEmp, codes[current])
                                  : UnicodeString());
}

void TfrmFormaMaestro::showCompany(int32_t code) {
  const ChangeEventHeld held(*cmbEmpresa_);
  cmbEmpresa_->setCodigo(IntToStr(code));
}

bool TfrmFormaMaestro::settlePendingRecord() {
  TDataSet* data = dtsFrm_->DataSet();
  if (!editing(data)) return true;
  switch (AskYesNoCancel(forma_texts::kSaveChanges)) {
    case TQuestionAnswer::Yes:
      data->Post();
      return true;
    case TQuestionAnswer::No:
      data->Cancel();
      return true;
    case TQuestionAnswer::Cancel:
      break;
  }
  return false;
}

void TfrmFormaMaestro::companyChosen(TComponent* sender) {
  const auto previous = static_cast<int32_t>(Application->Tag());
  bool settled = false;
  try {
    settled = settlePendingRecord();
  } catch (...) {
    showCompany(previous);
    throw;
  }
  if (!settled) {
    showCompany(previous);
    return;
  }
  statusLink_->setNotice(UnicodeString());  // the clerk's own choice
  cmbEmpresaChange(sender);
}

void TfrmFormaMaestro::FormCloseQuery(TComponent* /*Sender*/, bool& CanClose) {
  try {
    CanClose = settlePendingRecord();
  } catch (const std::exception& error) {
    CanClose = false;
    Application->HandleException(error);
  }
}

bool TfrmFormaMaestro::CloseQuery() {
  bool canClose = true;
  FormCloseQuery(this, canClose);
  return canClose && TForm::CloseQuery();
}

TYGridPlace TfrmFormaMaestro::KeepPlace() const {
  return TYGridPlace(*dbgFrm_, notasYanuva_->Campo());
}

void TfrmFormaMaestro::cmbEmpresaChange(TComponent* /*Sender*/) {
  int32_t company = 0;
  // Without a numeric code nothing changes: company, logo and records stay as they were.
  if (!TryStrToInt(cmbEmpresa_->Codigo(), company)) return;
  // Set before the checks on the dataset, so the chosen company also holds for a window that has
  // no dataset or key field.
  Application->setTag(company);
  gStCodiEmpr = IntToStr(company);
  // The suite's picture shows the company's own logo.
  if (cdsGnEmpre_->Locate(u"COD_EMPR", Variant(company)))
    if (const TField* logo = cdsGnEmpre_->FindField(u"BMP_REPO")) {
      const std::string bytes = logo->Value().toAnsi().bytes();
      imgYanuva_->setPicture(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
  SClientDataSet* data = formDataSet();
  if (!data || gStCampoLlave.isEmpty()) return;
  const FormStatement statement = BuildFormStatement(baseStatement_, gStCampoLlave, company,
                                                     gBoParamsCarga ? &gStParHpv : nullptr,
                                                     gBoParamsCarga ? gSlParams : nullptr, *data);
  // The dataset is closed before its statement is replaced. The parameters must have their values
  // before Open, which runs the new statement.
  data->Close();
  data->setCommandText(statement.text);
  for (const auto& [name, value] : statement.params) data->ParamByName(name)->setValue(value);
  data->Open();
  // Queries by example narrow this company's records, never another's.
  dbQbe1_->SetDataset(data);
}

void TfrmFormaMaestro::requestReports(TComponent* sender) {
  SClientDataSet* data = formDataSet();
  if (!data || gStCampoLlave.isEmpty()) return;
  if (editing(data)) throw Exception(report_range_texts::kRecordBeingEdited);
  const std::unique_ptr<TReportDateRange> dialog(Create<TReportDateRange>(this));
  if (!dialog->Execute()) return;
  const TYGridPlace place = KeepPlace();
  const FormStatement statement = BuildReportStatement(
      baseStatement_, gStCampoLlave, kReportDateField, static_cast<int32_t>(Application->Tag()),
      dialog->Range(), gBoParamsCarga ? &gStParHpv : nullptr, gBoParamsCarga ? gSlParams : nullptr,
      *data);
  data->setCommandText(statement.text);
  for (const auto& [name, value] : statement.params) data->ParamByName(name)->setValue(value);
  SpdBttnReportesClick(sender);
  data->Open();
}

void TfrmFormaMaestro::SpdBttnReportesClick(TComponent* /*Sender*/) {
  if (TDataSet* data = dtsFrm_->DataSet()) data->Close();
}

void TfrmFormaMaestro::DoCommand(TFormCommand command) {
  TDataSet* data = dtsFrm_->DataSet();
  const bool pending = editing(data);
  switch (command) {
    case TFormCommand::fcInsert:
      if (data && data->Active()) yNvgdrFrm_->BtnClick(TNavigateBtn::nbInsert);
      focusRecordForm();
      break;
    case TFormCommand::fcDelete:
      if (data && data->Active() && !data->IsEmpty()) yNvgdrFrm_->BtnClick(TNavigateBtn::nbDelete);
      break;
    case TFormCommand::fcEdit:
      if (data && data->Active() && !pending) data->Edit();
      focusRecordForm();
      break;
    case TFormCommand::fcPost:
      if (pending) data->Post();
      break;
    case TFormCommand::fcCancel:
      if (pending) data->Cancel();
      break;
    case TFormCommand::fcQuery:
      if (data && data->Active()) dbQbe1_->Click();
      break;
    case TFormCommand::fcClearFilter:
      if (dbQbe1_->Filtered() && !pending) dbQbe1_->QuitarFiltro();
      break;
    case TFormCommand::fcSwitchPage:
      pgCtrlFrm_->SelectNextPage(true);
      break;
  }
}

void TfrmFormaMaestro::focusRecordForm() {
  if (pgCtrlFrm_->ActivePage() == tbShtFrm_ && editing(dtsFrm_->DataSet()) &&
      !tbShtFrm_->ContainsFocus())
    tbShtFrm_->SelectFirst();
}

void TfrmFormaMaestro::setNombreRegistro(const UnicodeString& one, const UnicodeString& several) {
  notasYanuva_->setNombreRegistro(one);
  statusLink_->setRecordsName(several);
  statusLink_->refresh();
}

void TfrmFormaMaestro::exportGrid() {
  TDataSet* data = dtsFrm_->DataSet();
  if (!data) return;
  std::vector<ExportColumn> columns;
  for (const TYGridVisibleColumn& column : dbgFrm_->visibleColumns())
    if (column.field) columns.push_back({column.title, column.field});
  const TYGridPlace place = KeepPlace();
  ExcelExportCommand(columns, *data);
}

void TfrmFormaMaestro::CambiarTamano(int32_t A, int32_t B) {
  setClientWidth(std::max(A, 0));
  // The width is set first because CambiarAltura ends with the layout, which reads both sizes; one
  // layout then serves the whole change.
  CambiarAltura(B);
}

void TfrmFormaMaestro::CambiarAltura(int32_t H) {
  // The host's area holds the whole window: the menu bar above the client area too.
  // The client area lies right under the menu bar.
  const int menuBar = childContainer() ? childContainer()->y() : 0;
  setClientHeight(std::max(H - menuBar, 0));
  layoutFrame();
}
