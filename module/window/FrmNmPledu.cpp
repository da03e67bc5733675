#include "module/window/FrmNmPledu.h"

#include "module/entry/ServerIdentity.h"
#include "suite/base/SessionGlobals.h"

TFrmNmPledu::TFrmNmPledu(TComponent* owner)
    : TfrmFormaMaestro(owner, UnicodeString(u"FrmNmPledu")) {
  setCaption("GESTIÓN ADMON. REC. HUMANOS - Nómina - Plan Educacional"_us);
  setClientWidth(817);
  setClientHeight(467);
  DCOMCnction()->ServerName = server_identity::kServerName;
  DCOMCnction()->ServerGUID = server_identity::kServerGUID;

  RadioGroup1 = new TRadioGroup(this);
  RadioGroup1->setName(u"RadioGroup1");
  RadioGroup1->setParent(ScBFrm());
  RadioGroup1->setBounds(426, 10, 102, 63);
  RadioGroup1->setCaption(u"  Fuente Datos  ");
  TStringList sources;
  sources.Add(u"Empleados");
  sources.Add(u"Familiares");
  RadioGroup1->setItems(sources);
  RadioGroup1->setItemIndex(1);
  RadioGroup1->setTabOrder(3);
}

TFrmNmPledu::~TFrmNmPledu() = default;

void TFrmNmPledu::FormCreate(TComponent* Sender) {
  gStNombProg = u"ZUvAraru";
  gByParametro = 3;
  gStCampoLlave = u"COD_EMPR";
  TfrmFormaMaestro::FormCreate(Sender);
}

void TFrmNmPledu::cmbEmpresaChange(TComponent* Sender) {
  TfrmFormaMaestro::cmbEmpresaChange(Sender);
}

UnicodeString TFrmNmPledu::getNombProg() const { return gStNombProg; }

UnicodeString TFrmNmPledu::CodiUsua() const { return gStCodiUsua; }
