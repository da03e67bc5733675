#pragma once
// TfrmFormaMaestro: the suite's base maintenance window that a module's main window
// derives from. It brings the button panel PnlMenu (top) and the scroll box ScBFrm that
// holds the record form (the rest of the client area), the application-server connection
// DCOMCnction with the companies dataset CdsGnEmpre and the work dataset CdsTrabajo, the
// form data source dtsFrm, the creation and company-change handlers that a derived window
// replaces and calls, and the resizing the host asks for.
// Ownership: the window owns every component named here; the accessors' pointers stay
// valid for the window's life. Thread rule: user-interface thread only.

#include <cstdint>

#include "platform/db/TDataSource.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBox.h"
#include "suite/base/SessionGlobals.h"
#include "suite/controls/SClientDataSet.h"
#include "suite/controls/SDCOMConnection.h"
#include "suite/controls/SWorkDataSet.h"

class YBASE_EXPORT TfrmFormaMaestro : public TForm {
 public:
  // Requires: created through Create<T>(), which runs FormCreate once all is built.
  explicit TfrmFormaMaestro(TComponent* owner);
  ~TfrmFormaMaestro() override;

  // Creation handler. Fills the user globals from this load's sign-on data (gStCodiUsua
  // from gStParUsu, gStPassUsua from gStParPas, gStCodiEmpr from gStParEmp) and makes
  // gStCodiEmpr, when it is an integer, the Application's Tag (else 0). When the host
  // named an application server (gStParSrv not empty) it signs on through DCOMCnction
  // with gStProtocolo, gStParSrv, gStAliasCnx, gStParUsu and gStParPas, and opens
  // CdsGnEmpre, the user's companies; the current company must be one of them, else the
  // first one becomes current. Sign-on errors propagate, among them "Protocolo de
  // conexión desconocido: <protocol>" for a protocol this process cannot reach. A derived
  // window sets its own globals first, then calls this.
  virtual void FormCreate(TComponent* Sender);
  // Company-change handler; a derived window calls it first.
  virtual void cmbEmpresaChange(TComponent* Sender);

  // The host's new client width A and height B: the window takes that client size and
  // its aligned parts follow. Negative values count as 0.
  void CambiarTamano(int32_t A, int32_t B);
  // The host's new client height H (negative counts as 0); the width stays.
  void CambiarAltura(int32_t H);

  TPanel* PnlMenu() const noexcept { return pnlMenu_; }
  TScrollBox* ScBFrm() const noexcept { return scBFrm_; }
  SDCOMConnection* DCOMCnction() const noexcept { return dcomCnction_; }
  SClientDataSet* CdsGnEmpre() const noexcept { return cdsGnEmpre_; }
  // Client statements on the counter table: provider "DtsPTrabajo".
  SWorkDataSet* CdsTrabajo() const noexcept { return cdsTrabajo_; }
  TDataSource* dtsFrm() const noexcept { return dtsFrm_; }

 protected:
  // For derived windows: builds the frame under `name` instead of "frmFormaMaestro".
  TfrmFormaMaestro(TComponent* owner, const UnicodeString& name);
  void DoCreate() override;

 private:
  void build();
  void signOn();

  TPanel* pnlMenu_ = nullptr;     // owned by the form
  TScrollBox* scBFrm_ = nullptr;  // owned by the form
  SDCOMConnection* dcomCnction_ = nullptr;
  SClientDataSet* cdsGnEmpre_ = nullptr;
  SWorkDataSet* cdsTrabajo_ = nullptr;
  TDataSource* dtsFrm_ = nullptr;
};
