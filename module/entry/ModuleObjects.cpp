#include "module/entry/ModuleObjects.h"

#include "module/data/DtmNmPledu.h"
#include "module/reports/RptNmPledu.h"
#include "module/valuelist/Captura.h"
#include "module/window/FrmNmPledu.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"

TDtmNmPledu* DtmNmPledu = nullptr;
TFrmNmPledu* FrmNmPledu = nullptr;
TRptNmPledu* RptNmPledu = nullptr;
TCaptura* Captura = nullptr;
TfrmFormaMaestro* FrmFormaMaestro = nullptr;

namespace {

template <class T>
void freeObject(T*& object) noexcept {
  delete object;
  object = nullptr;
}

}  // namespace

HWND CreateModuleObjects() {
  // The name the clerk knows the module by titles its message boxes.
  App().setTitle(kApplicationTitle);
  // The data module first: the window and the report form bind to its plan dataset.
  DtmNmPledu = Create<TDtmNmPledu>(&App());
  FrmNmPledu = Create<TFrmNmPledu>(&App());
  RptNmPledu = Create<TRptNmPledu>(&App());
  Captura = Create<TCaptura>(&App());
  FrmFormaMaestro = FrmNmPledu;
  return FrmNmPledu->Handle();
}

void UnloadModuleObjects() {
  freeObject(Captura);
  freeObject(RptNmPledu);
  // The window and the data module go even when a close handler raises; the error then
  // reaches the caller with nothing of the module left alive.
  struct FreeRest {
    ~FreeRest() {
      FrmFormaMaestro = nullptr;
      freeObject(FrmNmPledu);
      freeObject(DtmNmPledu);
    }
  } freeRest;
  if (FrmNmPledu) FrmNmPledu->Close();
}

bool ModuleObjectsExist() noexcept { return DtmNmPledu || FrmNmPledu || RptNmPledu || Captura; }
