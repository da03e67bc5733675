#include "suite/base/FormaMaestro.h"

#include <algorithm>

#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"

namespace {

constexpr int kMenuHeight = 41;

}  // namespace

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* owner)
    : TfrmFormaMaestro(owner, UnicodeString(u"frmFormaMaestro")) {}

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* owner, const UnicodeString& name) : TForm(owner) {
  setName(name);
  build();
}

TfrmFormaMaestro::~TfrmFormaMaestro() = default;

void TfrmFormaMaestro::build() {
  setClientWidth(800);
  setClientHeight(500);
  pnlMenu_ = new TPanel(this);
  pnlMenu_->setName(u"PnlMenu");
  pnlMenu_->setHeight(kMenuHeight);
  pnlMenu_->setAlign(TAlign::alTop);
  pnlMenu_->setParent(this);
  scBFrm_ = new TScrollBox(this);
  scBFrm_->setName(u"ScBFrm");
  scBFrm_->setAlign(TAlign::alClient);
  scBFrm_->setParent(this);

  dcomCnction_ = new SDCOMConnection(this);
  dcomCnction_->setName(u"DCOMCnction");
  cdsGnEmpre_ = new SClientDataSet(this);
  cdsGnEmpre_->setName(u"CdsGnEmpre");
  cdsGnEmpre_->setProviderName(u"DtsPGnEmpre");
  cdsGnEmpre_->setRemoteServer(dcomCnction_);
  cdsTrabajo_ = new SWorkDataSet(this);
  cdsTrabajo_->setName(u"CdsTrabajo");
  cdsTrabajo_->setProviderName(u"DtsPTrabajo");
  cdsTrabajo_->setRemoteServer(dcomCnction_);
  dtsFrm_ = new TDataSource(this);
  dtsFrm_->setName(u"dtsFrm");
}

void TfrmFormaMaestro::DoCreate() {
  FormCreate(this);
  TForm::DoCreate();
}

void TfrmFormaMaestro::FormCreate(TComponent* /*Sender*/) {
  // Every load brings its own sign-on: nothing of an earlier load's user or company stays.
  gStCodiUsua = gStParUsu;
  gStPassUsua = gStParPas;
  gStCodiEmpr = gStParEmp;
  int32_t company = 0;
  Application->setTag(TryStrToInt(gStCodiEmpr, company) ? company : 0);
  // A protocol this process cannot reach fails here, not at the first request.
  if (!gStParSrv.isEmpty()) signOn();
}

void TfrmFormaMaestro::signOn() {
  dcomCnction_->Protocol = gStProtocolo;
  dcomCnction_->Server = gStParSrv;
  dcomCnction_->Alias = gStAliasCnx;
  dcomCnction_->User = gStParUsu;
  dcomCnction_->Password = gStParPas;
  dcomCnction_->Open();
  cdsGnEmpre_->Open();
  if (cdsGnEmpre_->IsEmpty()) return;
  if (!cdsGnEmpre_->Locate(u"COD_EMPR", Variant(static_cast<int32_t>(Application->Tag()))))
    cdsGnEmpre_->First();
  const int32_t company = cdsGnEmpre_->FieldByName("COD_EMPR")->AsInteger();
  Application->setTag(company);
  gStCodiEmpr = IntToStr(company);
}

void TfrmFormaMaestro::cmbEmpresaChange(TComponent* /*Sender*/) {}

void TfrmFormaMaestro::CambiarTamano(int32_t A, int32_t B) {
  setClientWidth(std::max(A, 0));
  setClientHeight(std::max(B, 0));
}

void TfrmFormaMaestro::CambiarAltura(int32_t H) { setClientHeight(std::max(H, 0)); }
