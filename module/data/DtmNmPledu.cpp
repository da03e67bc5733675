#include "module/data/DtmNmPledu.h"

#include "module/data/DataModelBuilder.h"
#include "module/window/FrmNmPledu.h"
#include "platform/remote/RemoteConnection.h"

namespace {

using enum TFieldType;

}  // namespace

TDtmNmPledu::TDtmNmPledu(TComponent* owner) : TDataModule(owner) {
  setName(u"DtmNmPledu");

  QrzUvAraru = DeclareDataSet(this, u"QrzUvAraru", u"DtsPNmPledu", {u"SELECT * FROM NM_PLEDU"}, {});
  QrzUvAraru->SMainTable = u"NM_PLEDU";

  QryNmTprot =
      DeclareDataSet(this, u"QryNmTprot", u"DtsPNmTprot",
                     {u"SELECT NOM_PROT", u"  FROM NM_TPROT", u" WHERE COD_EMPR = :PSMCOD_EMPR AND",
                      u"       COD_PROT = :PSMCOD_PROT"},
                     {{u"PSMCOD_EMPR", ftSmallint}, {u"PSMCOD_PROT", ftSmallint}});
  QryNmContr = DeclareDataSet(
      this, u"QryNmContr", u"DtsPNmContr",
      {u"SELECT B.NOM_EMPL,B.APE_EMPL,B.COD_INTE", u"  FROM NM_CONTR C, BI_EMPLE B",
       u" WHERE B.COD_EMPR = C.COD_EMPR AND", u"       B.COD_EMPL = C.COD_EMPL AND",
       u"       C.COD_EMPR = :PSMCOD_EMPR AND", u"       C.COD_EMPL = :PFLCOD_EMPL AND",
       u"       C.NRO_CONT = :PSTNRO_CONT"},
      {{u"PSMCOD_EMPR", ftSmallint}, {u"PFLCOD_EMPL", ftFloat}, {u"PSTNRO_CONT", ftString}});
  QryContr = DeclareDataSet(
      this, u"QryContr", u"DtsPContr",
      {u"SELECT NRO_CONT, FEC_INGR", u"  FROM NM_CONTR", u" WHERE COD_EMPR = :PSMCOD_EMPR AND",
       u"       COD_EMPL = :PFLCOD_EMPL ", u" ORDER BY FEC_INGR DESC"},
      {{u"PSMCOD_EMPR", ftSmallint}, {u"PFLCOD_EMPL", ftFloat}});
  QryNmMdeja =
      DeclareDataSet(this, u"QryNmMdeja", u"DtsPNmMdeja",
                     {u"SELECT NOM_MDEJ", u"  FROM NM_MDEJA", u" WHERE COD_EMPR = :PSMCOD_EMPR AND",
                      u"       COD_MDEJ = :PSTCOD_MDEJ"},
                     {{u"PSMCOD_EMPR", ftSmallint}, {u"PSTCOD_MDEJ", ftString}});
  QryNmConce =
      DeclareDataSet(this, u"QryNmConce", u"DtsPNmConce",
                     {u"SELECT NOM_CONC", u"  FROM NM_CONCE", u" WHERE COD_EMPR = :PSMCOD_EMPR AND",
                      u"       COD_CONC = :PSMCOD_CONC"},
                     {{u"PSMCOD_EMPR", ftSmallint}, {u"PSMCOD_CONC", ftSmallint}});
  QrySecConc = DeclareDataSet(
      this, u"QrySecConc", u"DtsPSecConc",
      {u"select max(rmt_pled) max_rmt", u"from nm_pledu", u"where cod_empr = :CODEMPR", u" "},
      {{u"CODEMPR", ftSmallint}});
  QryBifamil =
      DeclareDataSet(this, u"QryBifamil", u"DtsPBifamil", {},
                     {{u"CODEMPR", ftSmallint}, {u"CODEMPL", ftFloat}, {u"CODFAMI", ftFloat}});
  QryGnterce = DeclareDataSet(this, u"QryGnterce", u"DtsPGnterce", {},
                              {{u"CODEMPR", ftSmallint}, {u"CODTERC", ftFloat}});
  QryNmConce2 = DeclareDataSet(this, u"QryNmConce2", u"DtsPNmConce2", {},
                               {{u"CODEMPRE", ftSmallint}, {u"CODCONC", ftSmallint}});
  QryBiEmple = DeclareDataSet(this, u"QryBiEmple", u"DtsPBiEmple", {},
                              {{u"CODEMPR", ftSmallint}, {u"CODEMPL", ftFloat}});
  QryGnCormt = DeclareDataSet(this, u"QryGnCormt", u"DtsPGnCormt", {},
                              {{u"CODEMPR", ftSmallint}, {u"NOMTABL", ftString}});

  // The plan record: fourteen stored fields, the company look-up and the derived names.
  auto plan = [this](const FieldDecl& decl, TFieldKind kind = TFieldKind::fkData) {
    return DeclareField(this, QrzUvAraru, decl, kind);
  };
  QrzUvAraruACT_USUA = plan({u"ACT_USUA", ftString, 8});
  QrzUvAraruACT_HORA = plan({u"ACT_HORA", ftDateTime});
  QrzUvAraruACT_ESTA = plan({u"ACT_ESTA", ftFixedChar, 1});
  QrzUvAraruCOD_EMPR = plan({u"COD_EMPR", ftSmallint, 0, u"Código de Empresa"});
  QrzUvAraruRMT_PLED = plan({u"RMT_PLED", ftInteger, 0, u"Secuencial"});
  QrzUvAraruCOD_EMPL = plan({u"COD_EMPL", ftFloat, 0, u"Identificación"});
  QrzUvAraruNRO_CONT = plan({u"NRO_CONT", ftString, 12, u"Contrato"});
  QrzUvAraruCOD_BENE = plan({u"COD_BENE", ftFloat, 0, u"Beneficiario"});
  QrzUvAraruCOD_BENE->setDisplayFormat(u"000");
  QrzUvAraruCOD_CONC = plan({u"COD_CONC", ftSmallint, 0, u"Código"});
  QrzUvAraruVAL_PLAN = plan({u"VAL_PLAN", ftFloat, 0, u"Valor Plan"});
  QrzUvAraruVAL_PLAN->setDisplayFormat(u"$###,##0.00");
  // Room in a grid for amounts up to $999.999.999,99 in that format.
  QrzUvAraruVAL_PLAN->setDisplayWidth(15);
  QrzUvAraruFEC_PAGO = plan({u"FEC_PAGO", ftDateTime, 0, u"Fecha de Pago"});
  QrzUvAraruCOD_TERC = plan({u"COD_TERC", ftFloat, 0, u"Código de Tercero"});
  QrzUvAraruCOD_TERC->setDisplayFormat(u"000");
  QrzUvAraruIND_OPER = plan({u"IND_OPER", ftFixedChar, 1, u"Indicador Operación"});
  QrzUvAraruNUM_CUOT = plan({u"NUM_CUOT", ftSmallint, 0, u"Numero de cuotas"});
  QrzUvAraruDtfNmbEmpresa =
      plan({u"DtfNmbEmpresa", ftString, 10, u"Nombre Empresa"}, TFieldKind::fkLookup);
  QrzUvAraruDtfNmbEmpresa->setKeyFields(u"COD_EMPR");
  QrzUvAraruDtfNmbEmpresa->setLookupKeyFields(u"COD_EMPR");
  QrzUvAraruDtfNmbEmpresa->setLookupResultField(u"INI_EMPR");
  const auto calc = TFieldKind::fkCalculated;
  QrzUvAraruDtfNmbEmpl = plan({u"DtfNmbEmpl", ftString, 40, u"Nombres"}, calc);
  QrzUvAraruDtfApeEmpl = plan({u"DtfApeEmpl", ftString, 40, u"Apellidos"}, calc);
  QrzUvAraruDtfCodInte = plan({u"DtfCodInte", ftString, 20, u"Código Interno"}, calc);
  QrzUvAraruDtfNomBeneficiario =
      plan({u"DtfNomBeneficiario", ftString, 40, u"Nombre Beneficiario"}, calc);
  QrzUvAraruDtfApeBeneficiario =
      plan({u"DtfApeBeneficiario", ftString, 40, u"Apellido Beneficiario"}, calc);
  QrzUvAraruDtfNomTercero = plan({u"DtfNomTercero", ftString, 40, u"Nombre Tercero"}, calc);
  QrzUvAraruDtfApeTercero = plan({u"DtfApeTercero", ftString, 40, u"Apellido Tercero"}, calc);
  QrzUvAraruDtfNomConce = plan({u"DtfNomConce", ftString, 40, u"Nombre Concepto"}, calc);

  // Persistent fields of the look-up datasets.
  DeclareField(this, QryNmTprot, {u"NOM_PROT", ftString, 40});
  DeclareField(this, QryNmContr, {u"NOM_EMPL", ftString, 25});
  DeclareField(this, QryNmContr, {u"APE_EMPL", ftString, 25});
  DeclareField(this, QryNmContr, {u"COD_INTE", ftString, 10});
  DeclareField(this, QryContr, {u"NRO_CONT", ftString, 12});
  DeclareField(this, QryContr, {u"FEC_INGR", ftDateTime});
  DeclareField(this, QryNmMdeja, {u"NOM_MDEJ", ftString, 40});
  DeclareField(this, QryNmConce, {u"NOM_CONC", ftString, 40});
  for (SClientDataSet* family : {QryBifamil, QryBiEmple}) {
    DeclareField(this, family, {u"COD_FAMI", ftFloat, 0, {}, true});
    DeclareField(this, family, {u"NOM_FAMI", ftString, 40});
    DeclareField(this, family, {u"APE_FAMI", ftString, 40});
  }
  DeclareField(this, QryGnterce, {u"COD_TERC", ftFloat, 0, {}, true});
  DeclareField(this, QryGnterce, {u"NOM_TERC", ftFixedChar, 40, {}, true});
  DeclareField(this, QryGnterce, {u"APE_TERC", ftFixedChar, 40, {}, true});
  DeclareField(this, QryNmConce2, {u"COD_CONC", ftSmallint, 0, {}, true});
  DeclareField(this, QryNmConce2, {u"NOM_CONC", ftFixedChar, 40});
  DeclareField(this, QryGnCormt, {u"RMT_MAXI", ftInteger, 0, {}, true});

  createReport();
  bindHandlers();
  bindToMainWindow();
}

TDtmNmPledu::~TDtmNmPledu() = default;

// The callbacks capture this. They are stored in fields and datasets that this module owns, so
// they belong to objects tied to its lifetime.
void TDtmNmPledu::bindHandlers() {
  // Wraps a member function as the OnValidate callback of one field, so each rule below is a
  // single pairing of field and handler.
  auto rule = [this](TField* field, void (TDtmNmPledu::*handler)(TField&)) {
    field->OnValidate = [this, handler](TField& sender) { (this->*handler)(sender); };
  };
  rule(QrzUvAraruCOD_EMPL, &TDtmNmPledu::QrzUvAraruCOD_EMPLValidate);
  rule(QrzUvAraruNRO_CONT, &TDtmNmPledu::QrzUvAraruNRO_CONTValidate);
  rule(QrzUvAraruCOD_BENE, &TDtmNmPledu::QrzUvAraruCOD_BENEValidate);
  rule(QrzUvAraruCOD_TERC, &TDtmNmPledu::QrzUvAraruCOD_TERCValidate);
  rule(QrzUvAraruCOD_CONC, &TDtmNmPledu::QrzUvAraruCOD_CONCValidate);
  // Returns a callback for the events that pass only the dataset; OnPostError also passes the
  // error and the action, and therefore has its own lambda.
  auto event = [this](void (TDtmNmPledu::*handler)(TDataSet&)) {
    return [this, handler](TDataSet& dataSet) { (this->*handler)(dataSet); };
  };
  QrzUvAraru->OnCalcFields = event(&TDtmNmPledu::QrzUvAraruCalcFields);
  QrzUvAraru->AfterRowsCalculated = event(&TDtmNmPledu::QrzUvAraruAfterRowsCalculated);
  QrzUvAraru->OnNewRecord = event(&TDtmNmPledu::QrzUvAraruNewRecord);
  QrzUvAraru->AfterEdit = event(&TDtmNmPledu::QrzUvAraruAfterEdit);
  QrzUvAraru->BeforePost = event(&TDtmNmPledu::QrzUvAraruBeforePost);
  QrzUvAraru->OnPostError = [this](TDataSet& dataSet, Exception& error, TDataAction& action) {
    QrzUvAraruPostError(dataSet, error, action);
  };
}

// Gives callers a reference that is never null: a window not yet bound raises an exception
// instead.
TFrmNmPledu& TDtmNmPledu::mainWindow() const {
  if (!mainWindow_) throw Exception(u"La ventana principal FrmNmPledu no está creada");
  return *mainWindow_;
}

void TDtmNmPledu::bindToMainWindow() {
  // A target of another type leaves mainWindow_ null, just as a null target does, and mainWindow()
  // then raises.
  BindReference(this, u"FrmNmPledu",
                [this](TComponent* target) { mainWindow_ = dynamic_cast<TFrmNmPledu*>(target); });
  BindReference(this, u"FrmNmPledu.DCOMCnction", [this](TComponent* target) {
    auto* connection = dynamic_cast<TRemoteConnection*>(target);
    // All twelve datasets share one connection. A dataset added to the constructor must be added
    // here too, or it gets no server from this binding. If the target is null or no
    // TRemoteConnection, null is passed to each of them.
    for (SClientDataSet* dataSet :
         {QrzUvAraru, QryNmTprot, QryNmContr, QryContr, QryNmMdeja, QryNmConce, QrySecConc,
          QryBifamil, QryGnterce, QryNmConce2, QryBiEmple, QryGnCormt})
      dataSet->setRemoteServer(connection);
  });
  // Completes the look-up field declared in the constructor: the key and result columns are set
  // there, the dataset that holds them here.
  BindReference(this, u"FrmNmPledu.CdsGnEmpre", [this](TComponent* target) {
    QrzUvAraruDtfNmbEmpresa->setLookupDataSet(dynamic_cast<TDataSet*>(target));
  });
}
