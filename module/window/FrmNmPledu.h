#pragma once
// TFrmNmPledu: the module's main window "FrmNmPledu", the maintenance window of the
// education plans, on the suite's base maintenance window. Owned by the Application.
// Thread rule: user-interface thread only.

#include "platform/rtl/UnicodeString.h"
#include "platform/vcl/RadioGroup.h"
#include "suite/base/FormaMaestro.h"

class TFrmNmPledu : public TfrmFormaMaestro {
 public:
  // Requires: created through Create<T>(), which runs FormCreate.
  explicit TFrmNmPledu(TComponent* owner);
  ~TFrmNmPledu() override;

  // Sets the program identity (gStNombProg, gByParametro, gStCampoLlave), then runs the
  // base creation handler.
  void FormCreate(TComponent* Sender) override;
  void cmbEmpresaChange(TComponent* Sender) override;

  // The program name for record stamps and reports (gStNombProg).
  UnicodeString getNombProg() const;
  // The signed-on user's code (gStCodiUsua).
  UnicodeString CodiUsua() const;

  // The beneficiary's data source: "Empleados" (0) or "Familiares" (1), item 1 at
  // start; the plan dataset's calculation sets it. Owned by the window.
  TRadioGroup* RadioGroup1;
};
