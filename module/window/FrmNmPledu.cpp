#include "module/window/FrmNmPledu.h"

#include "module/entry/ServerIdentity.h"
#include "platform/rtl/StringList.h"
#include "suite/base/SessionGlobals.h"

namespace {

// The plan dataset of the data module, which exists before the window.
constexpr const char16_t* kPlans = u"DtmNmPledu.QrzUvAraru";
// The programs whose help the five code labels link to, in the labels' order: contract,
// employee, family member, third party, concept. They travel as one text.
constexpr const char16_t* kLinkedPrograms =
    u"\"YNmContr\", \"YBiEmple\", \"YBiFamil\", \"YGnTerce\", \"YNmConce\"";

}  // namespace

TFrmNmPledu::TFrmNmPledu(TComponent* owner)
    : TfrmFormaMaestro(owner, UnicodeString(u"FrmNmPledu")) {
  setCaption("GESTIÓN ADMON. REC. HUMANOS - Nómina - Plan Educacional"_us);
  setClientWidth(817);
  setClientHeight(467);
  DCOMCnction()->ServerName = server_identity::kServerName;
  DCOMCnction()->ServerGUID = server_identity::kServerGUID;

  DataSource1 = new TDataSource(this);
  DataSource1->setName(u"DataSource1");
  BindReference(this, kPlans, [this](TComponent* plans) {
    DataSource1->setDataSet(dynamic_cast<TDataSet*>(plans));
  });
  auto unused = [this](const char16_t* name, const char16_t* provider) {
    auto* dataSet = new SClientDataSet(this);
    dataSet->setName(name);
    dataSet->setProviderName(provider);
    dataSet->setRemoteServer(DCOMCnction());
    return dataSet;
  };
  qryError = unused(u"qryError", u"DtsPError");
  QryGnUempr = unused(u"QryGnUempr", u"DtsPGnUempr");
  YInfoAyuda1 = new TYInfoAyuda(this);
  YInfoAyuda1->setName(u"YInfoAyuda1");
  YInfoAyuda2 = new TYInfoAyuda(this);
  YInfoAyuda2->setName(u"YInfoAyuda2");

  DBQbe1()->setSQLUpperCase(true);
  NotasYanuva()->setTituloForma(u"Plan Educacional");
  setNombreRegistro(u"plan", u"planes");
  // The plan's stamps (PlanLifecycle.cpp): who, when and how, which the history's columns say.
  YDatasetLog1()->setStampFields(u"ACT_USUA;ACT_HORA;ACT_ESTA;IND_OPER");
  // A plan's notes and history go by its key within the company.
  NotasYanuva()->setCampo(u"COD_EMPR;RMT_PLED");
  YDatasetLog1()->setCampo(u"COD_EMPR;RMT_PLED");
  YNvgdrFrm()->setHints(TStringList());
  cmbEmpresa()->setLeft(9);
  SpExportaExcel()->setLeft(564);
  const auto report = [this](TComponent* sender) { BtnReporteClick(sender); };
  spbReporte()->OnClick = report;
  spbPreview()->OnClick = report;
  Imprimir3()->OnClick = report;
  Imprimir1()->OnClick = report;
  PrepararPgina1()->OnClick = [this](TComponent* sender) { PrepararPgina1Click(sender); };
  buildRecordForm();
  buildGridColumns();
}

TFrmNmPledu::~TFrmNmPledu() = default;

void TFrmNmPledu::FormCreate(TComponent* Sender) {
  auto* plans = dynamic_cast<SClientDataSet*>(FindGlobalComponent(kPlans));
  dtsFrm()->setDataSet(plans);
  DBQbe1()->SetDataset(plans);
  YNotas1->setDataSet(plans);
  YInfoAyuda1->setDataSet(plans);
  for (TYPField* button : {YPFCodEmpl, YPField1, YPField2, YPField3}) button->setDataSet(plans);
  // Set before the base handler, so that this program's identity is in the globals while it runs.
  gStNombProg = u"ZUvAraru";
  gByParametro = 3;
  gStCampoLlave = u"COD_EMPR";
  TfrmFormaMaestro::FormCreate(Sender);
  YNotas1->setUsuario(CodiUsua());
}

void TFrmNmPledu::cmbEmpresaChange(TComponent* Sender) {
  TfrmFormaMaestro::cmbEmpresaChange(Sender);
  Variant programs = Variant::array(0, 0);
  programs.at(0) = Variant(kLinkedPrograms);
  // User, password and company are parted by blanks, but the user type follows the company
  // directly: company 12 and type A end the text as 12A.
  const UnicodeString credentials =
      gStCodiUsua + u" " + gStPassUsua + u" " + gStCodiEmpr + gStTipoUsuario;
  // Copies go by reference and come back into the globals only after the call, so a call that
  // throws changes neither global here and skips the new links.
  Variant userType(gStTipoUsuario);
  Variant userCode(gStCodiUsua);
  Variant links;
  DCOMCnction()->CallMethod(
      u"BuscarPathProgramaArreglo",
      {TRemoteConnection::ByRef(programs), TRemoteConnection::ByVal(Variant(credentials)),
       TRemoteConnection::ByRef(userType), TRemoteConnection::ByRef(userCode),
       TRemoteConnection::ByRef(links)});
  gStTipoUsuario = userType.toString();
  gStCodiUsua = userCode.toString();

  TStringList items;
  items.setCommaText(links.at(0).toString());
  // Bounds are inclusive: five programs give an array from 0 to 4, and text i belongs to label i
  // of the list below, which therefore keeps the order of kLinkedPrograms.
  Variant texts = Variant::array(0, items.Count() - 1);
  for (int i = 0; i < items.Count(); ++i) texts.at(i) = Variant(items[i]);
  YInfoAyuda1->AsignarEventosMouseDown({LblNroCont, LblCodEmpl, Label2, Label8, Label15}, texts);
  YInfoAyuda1->CrearLlavesInformacion(u"nro_cont;cod_empl", u"NRO_CONT;COD_EMPL", LblNroCont);
  YInfoAyuda1->CrearLlavesInformacion(u"cod_empl", u"COD_EMPL", LblCodEmpl);
  YInfoAyuda1->CrearLlavesInformacion(u"COD_EMPL", u"COD_EMPL", Label2);
  YInfoAyuda1->CrearLlavesInformacion(u"COD_TERC", u"COD_TERC", Label8);
  YInfoAyuda1->CrearLlavesInformacion(u"COD_CONC", u"COD_CONC", Label15);
}

UnicodeString TFrmNmPledu::getNombProg() const { return gStNombProg; }

UnicodeString TFrmNmPledu::CodiUsua() const { return gStCodiUsua; }
