#pragma once
// TfrmFormaMaestro: the suite's base maintenance window that a module's main window
// derives from. It brings the whole frame a clerk works in:
//  - the File menu Archivo1 (Imprimir3, PrepararPgina1, Imprimir1, QuitarFiltro1, Salir1);
//  - the top row GridPanel1: the button panel PnlMenu with the company selector
//    cmbEmpresa, the navigator YNvgdrFrm, the query by example DBQbe1, the notes
//    NotasYanuva, the report buttons spbReporte and spbPreview, the export SpExportaExcel
//    and the reports command SpdBttnReportes; and PnlYanuva with the suite's image
//    ImgYanuva;
//  - PnlFrmPrncpal with Panel2: the page control PgCtrlFrm with the grid page (PnlGrdFrm,
//    the grid DBGFrm) and the form page (the scroll box ScBFrm that holds the record
//    form), the audit panel pnlAuditor (who last changed the record, when, how) and the
//    status panel PnlStatus (record number, count, state);
//  - the connection DCOMCnction with the companies CdsGnEmpre and the work dataset
//    CdsTrabajo, the form data source dtsFrm, and the change history YDatasetLog1.
// The creation, company-change, close and reports handlers are virtual: a derived window
// replaces them and calls them.
// A record being inserted or edited is never dropped unasked: before a company switch and
// before the window closes the clerk is asked "¿Desea guardar los cambios del registro?"
// (Sí, the default, No, Cancelar; see FormCloseQuery and cmbEmpresaChange). Moving to
// another record posts it, as the dataset does; the reports command refuses to run.
// The commands that walk or reopen the form's dataset (print, preview, export, reports)
// give the clerk his place back afterwards, also after an error (KeepPlace). Keyboard: Insert
// inserts, Ctrl+Delete deletes (after asking), F2 edits, Enter or Ctrl+S posts, Escape cancels,
// Ctrl+F queries by example, Ctrl+Shift+F (and the File menu's "Quitar filtro") lists every
// record again after a query by example, whose filter the status line tells of, F6 (and
// Ctrl+Tab) switches between the grid page and the form page.
// Ownership: the window owns every component named here; the accessors' pointers stay
// valid for the window's life. Thread rule: user-interface thread only.

#include <cstdint>

#include "platform/db/TDataSource.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/MainMenu.h"
#include "platform/vcl/MenuItem.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/TabSheet.h"
#include "suite/base/BaseExport.h"
#include "suite/base/SessionGlobals.h"
#include "suite/controls/SClientDataSet.h"
#include "suite/controls/SDCOMConnection.h"
#include "suite/controls/SWorkDataSet.h"
#include "suite/controls/YDatasetLog.h"
#include "suite/controls/YGridPlace.h"
#include "suite/controls/YNavegador.h"
#include "suite/controls/YNotas.h"
#include "suite/controls/YSDBQbe.h"
#include "suite/controls/YanuvaDBgrid.h"
#include "suite/controls/YsCmbCodigo.h"

class FormStatusLink;

// What the window's keys and menu commands do to the form's dataset.
enum class TFormCommand {
  fcInsert,
  fcDelete,
  fcEdit,
  fcPost,
  fcCancel,
  fcQuery,
  fcClearFilter,
  fcSwitchPage
};

class YBASE_EXPORT TfrmFormaMaestro : public TForm {
 public:
  // Requires: created through Create<T>(), which runs FormCreate once all is built.
  explicit TfrmFormaMaestro(TComponent* owner);
  ~TfrmFormaMaestro() override;

  // Creation handler. Fills the user globals from this load's sign-on data (gStCodiUsua
  // from gStParUsu, gStPassUsua from gStParPas, gStCodiEmpr from gStParEmp) and makes
  // gStCodiEmpr, when it is an integer, the Application's Tag (else 0). When the host
  // named an application server (gStParSrv not empty) it signs on through DCOMCnction
  // with gStProtocolo, gStParSrv, gStAliasCnx, gStParUsu and gStParPas, opens CdsGnEmpre
  // (the user's companies) into cmbEmpresa, chooses the current company (the first of the
  // user's when the requested one is not his) and runs cmbEmpresaChange. Sign-on errors
  // propagate, among them "Protocolo de conexión desconocido: <protocol>" for a protocol
  // this process cannot reach. A derived window sets dtsFrm's dataset and its own
  // globals first, then calls this.
  virtual void FormCreate(TComponent* Sender);
  // Company-change handler; a derived window calls it first. The company chosen in
  // cmbEmpresa becomes the Application's Tag and gStCodiEmpr, and dtsFrm's dataset is
  // opened on that company's records only (through the key field gStCampoLlave),
  // narrowed by this load's extra parameters (see FormStatement.h).
  // The clerk's choice in cmbEmpresa runs it only once a record being inserted or edited
  // is settled: asked whether to save it, Sí posts it and No cancels it before the switch;
  // Cancelar, or a post that fails (its error goes to the standard error display, the
  // record stays as it was), puts the previous company back in cmbEmpresa and switches
  // nothing: the Tag stays.
  virtual void cmbEmpresaChange(TComponent* Sender);
  // Close handler, asked by every close (Close, the window's own close button, Salir1,
  // the module's unload): while a record is being inserted or edited, asks whether to save
  // it. Sí posts it and No cancels it, and the window closes; Cancelar keeps the record and
  // the window open. A post that fails keeps both too, its error shown through the
  // standard error display. Without a display (and without a responder) the question goes
  // to stderr and is answered Sí, so a record is saved rather than lost.
  virtual void FormCloseQuery(TComponent* Sender, bool& CanClose);
  bool CloseQuery() override;
  // The base's own handling of the reports command (SpdBttnReportes), which runs it once
  // the form dataset's statement asks for the chosen range (see requestReports): closes
  // the dataset, so that its next opening lists only the records of the range. The grid,
  // and with it the print and preview commands, then show those records until the next
  // company change, which goes back to the company's whole list.
  virtual void SpdBttnReportesClick(TComponent* Sender);

  // The host's new client width A and height B: the whole window (its menu bar and its
  // client area) takes that size and the frame's parts follow. Negative values count as 0.
  void CambiarTamano(int32_t A, int32_t B);
  // The host's new client height H (negative counts as 0); the width stays.
  void CambiarAltura(int32_t H);

  // What a key or menu command does; errors reach the caller.
  void DoCommand(TFormCommand command);

  // Keeps the clerk's place in DBGFrm while the returned guard lives: the current record,
  // known by the key fields its notes are filed by (NotasYanuva's Campo), and the line of
  // the screen its row stands on. For commands that walk or reopen the form's dataset.
  [[nodiscard]] TYGridPlace KeepPlace() const;

  // What the clerk calls one record and several ("plan", "planes"; "registro",
  // "registros" unless set): the notes' title and the status line's filter name them.
  void setNombreRegistro(const UnicodeString& one, const UnicodeString& several);

  TMainMenu* MainMenu1() const noexcept { return mainMenu_; }
  TMenuItem* Archivo1() const noexcept { return archivo1_; }
  TMenuItem* Imprimir3() const noexcept { return imprimir3_; }
  TMenuItem* PrepararPgina1() const noexcept { return prepararPgina1_; }
  TMenuItem* Imprimir1() const noexcept { return imprimir1_; }
  TMenuItem* QuitarFiltro1() const noexcept { return quitarFiltro1_; }
  TMenuItem* Salir1() const noexcept { return salir1_; }
  TPanel* GridPanel1() const noexcept { return gridPanel1_; }
  TPanel* PnlMenu() const noexcept { return pnlMenu_; }
  TPanel* PnlYanuva() const noexcept { return pnlYanuva_; }
  TImage* ImgYanuva() const noexcept { return imgYanuva_; }
  TYsCmbCodigo* cmbEmpresa() const noexcept { return cmbEmpresa_; }
  TYNavegador* YNvgdrFrm() const noexcept { return yNvgdrFrm_; }
  TYSDBQbe* DBQbe1() const noexcept { return dbQbe1_; }
  TYNotas* NotasYanuva() const noexcept { return notasYanuva_; }
  TSpeedButton* spbReporte() const noexcept { return spbReporte_; }
  TSpeedButton* spbPreview() const noexcept { return spbPreview_; }
  TSpeedButton* SpExportaExcel() const noexcept { return spExportaExcel_; }
  TSpeedButton* SpdBttnReportes() const noexcept { return spdBttnReportes_; }
  TPanel* PnlFrmPrncpal() const noexcept { return pnlFrmPrncpal_; }
  TPanel* Panel2() const noexcept { return panel2_; }
  TPageControl* PgCtrlFrm() const noexcept { return pgCtrlFrm_; }
  TTabSheet* TbShtGrd() const noexcept { return tbShtGrd_; }
  TTabSheet* TbShtFrm() const noexcept { return tbShtFrm_; }
  TPanel* PnlGrdFrm() const noexcept { return pnlGrdFrm_; }
  TYanuvaDBgrid* DBGFrm() const noexcept { return dbgFrm_; }
  TScrollBox* ScBFrm() const noexcept { return scBFrm_; }
  TPanel* pnlAuditor() const noexcept { return pnlAuditor_; }
  TLabel* LblAuditor() const noexcept { return lblAuditor_; }
  TPanel* PnlStatus() const noexcept { return pnlStatus_; }
  TLabel* LblStatus() const noexcept { return lblStatus_; }
  TSpeedButton* SpdBttnHistorial() const noexcept { return spdBttnHistorial_; }
  TYDatasetLog* YDatasetLog1() const noexcept { return yDatasetLog1_; }
  SDCOMConnection* DCOMCnction() const noexcept { return dcomCnction_; }
  SClientDataSet* CdsGnEmpre() const noexcept { return cdsGnEmpre_; }
  // Client statements on the counter table: provider "DtsPTrabajo".
  SWorkDataSet* CdsTrabajo() const noexcept { return cdsTrabajo_; }
  TDataSource* dtsFrm() const noexcept { return dtsFrm_; }

 protected:
  // For derived windows: builds the frame under `name` instead of "frmFormaMaestro".
  TfrmFormaMaestro(TComponent* owner, const UnicodeString& name);
  void DoCreate() override;
  void createHandle() override;

 private:
  void build();
  void buildMenu();
  void buildToolbar();
  void buildPages();
  // Places the frame's parts in the client area as it now stands.
  void layoutFrame();
  void signOn();
  void fillCompanies();
  // The clerk chose another company in cmbEmpresa (see cmbEmpresaChange).
  void companyChosen(TComponent* sender);
  // Asks about a record being inserted or edited: true when there is none, or once it is
  // posted (Sí) or cancelled (No); false for Cancelar. A failed post raises, the record
  // kept as it was.
  bool settlePendingRecord();
  // Shows the company `code` in cmbEmpresa without running its change event.
  void showCompany(int32_t code);
  void exportGrid();
  // A record begun by key while the record form shows is typed at once: the focus goes to
  // the form's first field that takes input, unless it is in the form already.
  void focusRecordForm();
  // The reports command: asks the clerk for a range of days (TReportDateRange); when he
  // accepts, the form dataset's statement is the company's statement again with the range
  // on FEC_PAGO and the company as parameters (ReportStatement.h), the parameters get their
  // values, SpdBttnReportesClick runs, and the dataset is opened (when the handler left it
  // closed). A new request starts from the company's statement, so ranges never stack.
  // Cancelling changes nothing. Raises "Guarde o cancele el registro en edición antes de
  // pedir el reporte" while a record is being inserted or edited, before asking.
  void requestReports(TComponent* sender);
  SClientDataSet* formDataSet() const;
  // Runs `action` as a user's command: its error goes to the standard error display.
  template <typename F>
  void asCommand(F&& action);

  TMainMenu* mainMenu_ = nullptr;
  TMenuItem* archivo1_ = nullptr;
  TMenuItem* imprimir3_ = nullptr;
  TMenuItem* prepararPgina1_ = nullptr;
  TMenuItem* imprimir1_ = nullptr;
  TMenuItem* quitarFiltro1_ = nullptr;
  TMenuItem* salir1_ = nullptr;
  TPanel* gridPanel1_ = nullptr;
  TPanel* pnlMenu_ = nullptr;
  TPanel* pnlYanuva_ = nullptr;
  TImage* imgYanuva_ = nullptr;
  TYsCmbCodigo* cmbEmpresa_ = nullptr;
  TYNavegador* yNvgdrFrm_ = nullptr;
  TYSDBQbe* dbQbe1_ = nullptr;
  TYNotas* notasYanuva_ = nullptr;
  TSpeedButton* spbReporte_ = nullptr;
  TSpeedButton* spbPreview_ = nullptr;
  TSpeedButton* spExportaExcel_ = nullptr;
  TSpeedButton* spdBttnReportes_ = nullptr;
  TPanel* pnlFrmPrncpal_ = nullptr;
  TPanel* panel2_ = nullptr;
  TPageControl* pgCtrlFrm_ = nullptr;
  TTabSheet* tbShtGrd_ = nullptr;
  TTabSheet* tbShtFrm_ = nullptr;
  TPanel* pnlGrdFrm_ = nullptr;
  TYanuvaDBgrid* dbgFrm_ = nullptr;
  TScrollBox* scBFrm_ = nullptr;
  TPanel* pnlAuditor_ = nullptr;
  TLabel* lblAuditor_ = nullptr;
  TPanel* pnlStatus_ = nullptr;
  TLabel* lblStatus_ = nullptr;
  TSpeedButton* spdBttnHistorial_ = nullptr;
  TYDatasetLog* yDatasetLog1_ = nullptr;
  SDCOMConnection* dcomCnction_ = nullptr;
  SClientDataSet* cdsGnEmpre_ = nullptr;
  SWorkDataSet* cdsTrabajo_ = nullptr;
  TDataSource* dtsFrm_ = nullptr;
  FormStatusLink* statusLink_ = nullptr;  // owned
  UnicodeString baseStatement_;           // the form dataset's statement at creation
};
