#pragma once
// TfrmFormaMaestro: the suite's base maintenance window that a module's main window
// derives from. It brings the button panel PnlMenu (top) and the scroll box ScBFrm that
// holds the record form (the rest of the client area), the creation and company-change
// handlers that a derived window replaces and calls, and the resizing the host asks for.
// Thread rule: user-interface thread only.

#include <cstdint>

#include "platform/vcl/Form.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBox.h"
#include "suite/base/SessionGlobals.h"

class YBASE_EXPORT TfrmFormaMaestro : public TForm {
 public:
  // Requires: created through Create<T>(), which runs FormCreate once all is built.
  explicit TfrmFormaMaestro(TComponent* owner);
  ~TfrmFormaMaestro() override;

  // Creation handler. Fills the user globals from the sign-on data where they are still
  // empty (gStCodiUsua from gStParUsu, gStPassUsua from gStParPas, gStCodiEmpr from
  // gStParEmp) and makes gStCodiEmpr, when it is an integer, the Application's Tag (the
  // current company). A derived window sets its own globals first, then calls this.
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

 protected:
  // For derived windows: builds the frame under `name` instead of "frmFormaMaestro".
  TfrmFormaMaestro(TComponent* owner, const UnicodeString& name);
  void DoCreate() override;

 private:
  void build();

  TPanel* pnlMenu_ = nullptr;     // owned by the form
  TScrollBox* scBFrm_ = nullptr;  // owned by the form
};
