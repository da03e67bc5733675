// The plan data module on a real application server: its declared data model, the
// by-name binding to the main window's connection and company dataset, and the plan
// records listed on each storage back-end with the same results.

#include <gtest/gtest.h>

#include <memory>

#include "module/data/DtmNmPledu.h"
#include "module/data/LookupRun.h"
#include "platform/db/TParams.h"
#include "platform/remote/http/HttpProtocols.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "server/AppServerCore.h"
#include "suite/controls/SDCOMConnection.h"
#include "tests/support/SignedOnModule.h"

namespace {

// The main window's part that the data module binds to by name.
class MainWindowStandIn : public TComponent {
 public:
  // Builds the two components that the data module looks up, under the names it looks for.
  // Registering as a root comes last, because an existing data module binds at that moment and
  // must find both children named and wired.
  MainWindowStandIn() : TComponent(nullptr) {
    setName(u"FrmNmPledu");
    connection = new SDCOMConnection(this);
    connection->setName(u"DCOMCnction");
    connection->ServerName = u"ZUvAraru.ZUvAraruDmr";
    companies = new SClientDataSet(this);
    companies->setName(u"CdsGnEmpre");
    companies->setProviderName(u"DtsPGnEmpre");
    companies->setRemoteServer(connection);
    RegisterAsRoot();
  }
  // Both are created with this component as their owner, which frees them; the pointers are only
  // for the tests to compare against.
  SDCOMConnection* connection;
  SClientDataSet* companies;
};

// What one dataset must declare. The parameters are in order, since they can also be filled by
// position.
struct DataSetCase {
  const char16_t* name;
  const char16_t* provider;
  const char16_t* commandText;
  std::vector<std::pair<const char16_t*, TFieldType>> params;
};

using enum TFieldType;

// Order counts here: entry i is compared with the i-th dataset the module created. The statements
// are compared character by character, including the \r\n line ends and trailing blanks. An empty
// statement means that the client sends none and the text comes from the server's provider.
const std::vector<DataSetCase> kDataSets = {
    {u"QrzUvAraru", u"DtsPNmPledu", u"SELECT * FROM NM_PLEDU\r\n", {}},
    {u"QryNmTprot",
     u"DtsPNmTprot",
     u"SELECT NOM_PROT\r\n  FROM NM_TPROT\r\n WHERE COD_EMPR = :PSMCOD_EMPR AND\r\n"
     u"       COD_PROT = :PSMCOD_PROT\r\n",
     {{u"PSMCOD_EMPR", ftSmallint}, {u"PSMCOD_PROT", ftSmallint}}},
    {u"QryNmContr",
     u"DtsPNmContr",
     u"SELECT B.NOM_EMPL,B.APE_EMPL,B.COD_INTE\r\n  FROM NM_CONTR C, BI_EMPLE B\r\n"
     u" WHERE B.COD_EMPR = C.COD_EMPR AND\r\n       B.COD_EMPL = C.COD_EMPL AND\r\n"
     u"       C.COD_EMPR = :PSMCOD_EMPR AND\r\n       C.COD_EMPL = :PFLCOD_EMPL AND\r\n"
     u"       C.NRO_CONT = :PSTNRO_CONT\r\n",
     {{u"PSMCOD_EMPR", ftSmallint}, {u"PFLCOD_EMPL", ftFloat}, {u"PSTNRO_CONT", ftString}}},
    {u"QryContr",
     u"DtsPContr",
     u"SELECT NRO_CONT, FEC_INGR\r\n  FROM NM_CONTR\r\n WHERE COD_EMPR = :PSMCOD_EMPR AND\r\n"
     u"       COD_EMPL = :PFLCOD_EMPL \r\n ORDER BY FEC_INGR DESC\r\n",
     {{u"PSMCOD_EMPR", ftSmallint}, {u"PFLCOD_EMPL", ftFloat}}},
    {u"QryNmMdeja",
     u"DtsPNmMdeja",
     u"SELECT NOM_MDEJ\r\n  FROM NM_MDEJA\r\n WHERE COD_EMPR = :PSMCOD_EMPR AND\r\n"
     u"       COD_MDEJ = :PSTCOD_MDEJ\r\n",
     {{u"PSMCOD_EMPR", ftSmallint}, {u"PSTCOD_MDEJ", ftString}}},
    {u"QryNmConce",
     u"DtsPNmConce",
     u"SELECT NOM_CONC\r\n  FROM NM_CONCE\r\n WHERE COD_EMPR = :PSMCOD_EMPR AND\r\n"
     u"       COD_CONC = :PSMCOD_CONC\r\n",
     {{u"PSMCOD_EMPR", ftSmallint}, {u"PSMCOD_CONC", ftSmallint}}},
    {u"QrySecConc",
     u"DtsPSecConc",
     u"select max(rmt_pled) max_rmt\r\nfrom nm_pledu\r\nwhere cod_empr = :CODEMPR\r\n \r\n",
     {{u"CODEMPR", ftSmallint}}},
    {u"QryBifamil",
     u"DtsPBifamil",
     u"",
     {{u"CODEMPR", ftSmallint}, {u"CODEMPL", ftFloat}, {u"CODFAMI", ftFloat}}},
    {u"QryGnterce", u"DtsPGnterce", u"", {{u"CODEMPR", ftSmallint}, {u"CODTERC", ftFloat}}},
    {u"QryNmConce2", u"DtsPNmConce2", u"", {{u"CODEMPRE", ftSmallint}, {u"CODCONC", ftSmallint}}},
    {u"QryBiEmple", u"DtsPBiEmple", u"", {{u"CODEMPR", ftSmallint}, {u"CODEMPL", ftFloat}}},
    {u"QryGnCormt", u"DtsPGnCormt", u"", {{u"CODEMPR", ftSmallint}, {u"NOMTABL", ftString}}},
};

TEST(DataModel, DatasetsInDeclaredOrderWithProvidersStatementsAndParameters) {
  std::unique_ptr<TDtmNmPledu> dm(Create<TDtmNmPledu>(nullptr));
  std::vector<SClientDataSet*> declared;
  // The module owns other components too, such as the fields, so the datasets are picked out by
  // type; their relative order stays that of creation.
  for (int i = 0; i < dm->ComponentCount(); ++i)
    if (auto* ds = dynamic_cast<SClientDataSet*>(dm->Components(i))) declared.push_back(ds);
  // Stops the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(declared.size(), kDataSets.size());
  for (size_t i = 0; i < kDataSets.size(); ++i) {
    const DataSetCase& c = kDataSets[i];
    SCOPED_TRACE(UnicodeString(c.name).toUtf8());
    SClientDataSet* ds = declared[i];
    EXPECT_EQ(ds->Name(), c.name);
    EXPECT_EQ(ds->ProviderName(), c.provider);
    EXPECT_EQ(ds->CommandText(), c.commandText);
    EXPECT_EQ(ds->Company, 0);
    EXPECT_FALSE(ds->SAuditFields);
    // Only the first dataset, the plans, names a main table; for the others it must be empty.
    EXPECT_EQ(ds->SMainTable, i == 0 ? u"NM_PLEDU" : u"");
    ASSERT_EQ(ds->Params().Count(), static_cast<int>(c.params.size()));
    for (size_t p = 0; p < c.params.size(); ++p) {
      EXPECT_EQ(ds->Params()[static_cast<int>(p)]->Name(), c.params[p].first);
      EXPECT_EQ(ds->Params()[static_cast<int>(p)]->DataType(), c.params[p].second);
      EXPECT_EQ(ds->Params()[static_cast<int>(p)]->ParamType(), TParamType::ptInput);
    }
    // Creating the module opens nothing: at this point there is no connection to open a dataset
    // over.
    EXPECT_FALSE(ds->Active());
  }
}

// The expected properties of one field. `format` is empty where the value has no display format of
// its own.
struct FieldCase {
  const char16_t* name;
  TFieldKind kind;
  TFieldType type;
  int size;
  const char16_t* label;
  const char16_t* format;
};

TEST(DataModel, PlanFieldsInDatasetOrder) {
  const auto data = TFieldKind::fkData, calc = TFieldKind::fkCalculated;
  // Stored columns come first, then the company lookup, then the calculated names. A label equal
  // to the field name is what a field without a caption of its own reports.
  const std::vector<FieldCase> cases = {
      {u"ACT_USUA", data, ftString, 8, u"ACT_USUA", u""},
      {u"ACT_HORA", data, ftDateTime, 0, u"ACT_HORA", u""},
      {u"ACT_ESTA", data, ftFixedChar, 1, u"ACT_ESTA", u""},
      {u"COD_EMPR", data, ftSmallint, 0, u"Código de Empresa", u""},
      {u"RMT_PLED", data, ftInteger, 0, u"Secuencial", u""},
      {u"COD_EMPL", data, ftFloat, 0, u"Identificación", u""},
      {u"NRO_CONT", data, ftString, 12, u"Contrato", u""},
      {u"COD_BENE", data, ftFloat, 0, u"Beneficiario", u"000"},
      {u"COD_CONC", data, ftSmallint, 0, u"Código", u""},
      {u"VAL_PLAN", data, ftFloat, 0, u"Valor Plan", u"$###,##0.00"},
      {u"FEC_PAGO", data, ftDateTime, 0, u"Fecha de Pago", u""},
      {u"COD_TERC", data, ftFloat, 0, u"Código de Tercero", u"000"},
      {u"IND_OPER", data, ftFixedChar, 1, u"Indicador Operación", u""},
      {u"NUM_CUOT", data, ftSmallint, 0, u"Numero de cuotas", u""},
      {u"DtfNmbEmpresa", TFieldKind::fkLookup, ftString, 10, u"Nombre Empresa", u""},
      {u"DtfNmbEmpl", calc, ftString, 40, u"Nombres", u""},
      {u"DtfApeEmpl", calc, ftString, 40, u"Apellidos", u""},
      {u"DtfCodInte", calc, ftString, 20, u"Código Interno", u""},
      {u"DtfNomBeneficiario", calc, ftString, 40, u"Nombre Beneficiario", u""},
      {u"DtfApeBeneficiario", calc, ftString, 40, u"Apellido Beneficiario", u""},
      {u"DtfNomTercero", calc, ftString, 40, u"Nombre Tercero", u""},
      {u"DtfApeTercero", calc, ftString, 40, u"Apellido Tercero", u""},
      {u"DtfNomConce", calc, ftString, 40, u"Nombre Concepto", u""},
  };
  std::unique_ptr<TDtmNmPledu> dm(Create<TDtmNmPledu>(nullptr));
  ASSERT_EQ(dm->QrzUvAraru->FieldCount(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const FieldCase& c = cases[i];
    SCOPED_TRACE(UnicodeString(c.name).toUtf8());
    TField* f = dm->QrzUvAraru->Fields(static_cast<int>(i));
    EXPECT_EQ(f->FieldName(), c.name);
    // The component name is the dataset's name followed by the field's, for example
    // QrzUvAraruCOD_EMPR.
    EXPECT_EQ(f->Name(), u"QrzUvAraru" + UnicodeString(c.name));
    // The module owns the fields, not the dataset they belong to.
    EXPECT_EQ(f->Owner(), dm.get());
    EXPECT_EQ(f->FieldKind(), c.kind);
    EXPECT_EQ(f->DataType(), c.type);
    EXPECT_EQ(f->Size(), c.size);
    EXPECT_EQ(f->DisplayLabel(), c.label);
    EXPECT_EQ(f->DisplayFormat(), c.format);
    EXPECT_FALSE(f->Required());
  }
  // The lookup takes the plan's COD_EMPR, finds the company with the same COD_EMPR and shows its
  // INI_EMPR. The dataset to search is missing here because it is bound later, with the main
  // window.
  EXPECT_EQ(dm->QrzUvAraruDtfNmbEmpresa->KeyFields(), u"COD_EMPR");
  EXPECT_EQ(dm->QrzUvAraruDtfNmbEmpresa->LookupKeyFields(), u"COD_EMPR");
  EXPECT_EQ(dm->QrzUvAraruDtfNmbEmpresa->LookupResultField(), u"INI_EMPR");
}

TEST(DataModel, BindsToTheMainWindowByNameWhenItIsCreatedAndLetsGoWhenItGoes) {
  std::unique_ptr<TDtmNmPledu> dm(Create<TDtmNmPledu>(nullptr));
  // Without a main window the module is still usable, only unbound.
  EXPECT_EQ(dm->QryNmContr->RemoteServer(), nullptr);
  // The window is created after the module, so the binding has to happen when the window registers
  // and not just in the module's constructor.
  auto window = std::make_unique<MainWindowStandIn>();
  EXPECT_EQ(dm->QrzUvAraru->RemoteServer(), window->connection);
  EXPECT_EQ(dm->QryGnCormt->RemoteServer(), window->connection);
  EXPECT_EQ(dm->QrzUvAraruDtfNmbEmpresa->LookupDataSet(), window->companies);
  // The module outlives the window here. Its links to the connection and the company dataset must
  // turn null, or they would point to destroyed objects.
  window.reset();
  EXPECT_EQ(dm->QrzUvAraru->RemoteServer(), nullptr);
  EXPECT_EQ(dm->QrzUvAraruDtfNmbEmpresa->LookupDataSet(), nullptr);
}

// The data module and the main window over an application server on a fresh demo
// database: in-process on SQLite or PostgreSQL, or a server process on loopback ("http").
class PlanData : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The parameter selects the back-end, so each test body runs unchanged on all three.
    module_ = std::make_unique<SignedOnModule>(GetParam());
    dm_ = &module_->dm();
  }
  // Ends the session as part of the test itself and not in the fixture's destructor; `dm_` points
  // into the module and is not valid afterwards.
  void TearDown() override { module_.reset(); }

  std::unique_ptr<SignedOnModule> module_;
  TDtmNmPledu* dm_ = nullptr;
};

}  // namespace

TEST_P(PlanData, ListsTheCompanysPlansWithTheCompanyInitials) {
  SClientDataSet& plans = *dm_->QrzUvAraru;
  plans.Close();  // the window opened it on the current company's plans
  // The statement is replaced while the dataset is closed and takes effect with Open. The ORDER BY
  // makes the first and last record predictable: plans 1 and 340.
  plans.setCommandText(u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = 1 ORDER BY RMT_PLED\r\n");
  plans.Open();
  EXPECT_EQ(plans.RecordCount(), 340);
  EXPECT_EQ(dm_->QrzUvAraruRMT_PLED->AsInteger(), 1);
  EXPECT_EQ(dm_->QrzUvAraruCOD_EMPR->AsInteger(), 1);
  // This name is not in NM_PLEDU; it comes through the lookup field from the main window's company
  // dataset.
  EXPECT_EQ(dm_->QrzUvAraruDtfNmbEmpresa->AsString(), u"INDANDINA");
  EXPECT_FALSE(dm_->QrzUvAraruCOD_EMPL->IsNull());
  plans.Last();
  EXPECT_EQ(dm_->QrzUvAraruRMT_PLED->AsInteger(), 340);
}

TEST_P(PlanData, LookUpRunsFindAContractsEmployeeAndTheHighestPlanNumber) {
  SClientDataSet& plans = *dm_->QrzUvAraru;
  plans.Close();  // the window opened it on the current company's plans
  plans.setCommandText(u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = 2 AND RMT_PLED = 5\r\n");
  plans.Open();
  // Employee and contract are taken from a stored plan, so the pair is known to belong together
  // without writing demo values here.
  const Variant employee(dm_->QrzUvAraruCOD_EMPL->AsFloat());
  const Variant contract(AnsiString::fromUnicode(dm_->QrzUvAraruNRO_CONT->AsString()));

  // The plan read above belongs to company 2, so that must be the current company as well for
  // CurrentCompanyValue() to match the contract.
  Application->setTag(2);
  // The values follow the declared parameters of QryNmContr: company, employee, contract. A
  // swapped pair would still run but look for something else.
  EXPECT_TRUE(LookupRunByPosition(*dm_->QryNmContr, {CurrentCompanyValue(), employee, contract}));
  EXPECT_FALSE(dm_->QryNmContr->FieldByName("NOM_EMPL")->AsString().isEmpty());
  // The same company and employee with a contract that does not exist: the run returns false when
  // no row is found, without an error.
  EXPECT_FALSE(LookupRunByPosition(*dm_->QryNmContr,
                                   {CurrentCompanyValue(), employee, Variant(AnsiString("no"))}));

  EXPECT_TRUE(LookupRun(*dm_->QrySecConc, {{u"CODEMPR", Variant(int32_t{2})}}));
  EXPECT_EQ(dm_->QrySecConc->FieldByName("max_rmt")->AsInteger(), 330);
  // MAX over no rows still yields one row holding NULL. The run therefore succeeds for a company
  // without plans, and callers have to test the field for null as well as the result.
  EXPECT_TRUE(LookupRun(*dm_->QrySecConc, {{u"CODEMPR", Variant(int32_t{99})}}));
  EXPECT_TRUE(dm_->QrySecConc->FieldByName("max_rmt")->IsNull());
}

TEST_P(PlanData, ProviderStatementsReturnTheirDeclaredShapes) {
  // The quotes are part of the value: the table name is passed as 'NM_PLEDU' with its apostrophes.
  // The counter read, 340, equals the highest plan number of company 1.
  EXPECT_TRUE(LookupRun(*dm_->QryGnCormt, {{u"CODEMPR", CurrentCompanyValue()},
                                           {u"NOMTABL", Variant(u"'NM_PLEDU'")}}));
  EXPECT_EQ(dm_->QryGnCormt->FieldByName("RMT_MAXI")->AsInteger(), 340);
  EXPECT_TRUE(LookupRun(*dm_->QryGnterce,
                        {{u"CODEMPR", CurrentCompanyValue()}, {u"CODTERC", Variant(101.0)}}));
  EXPECT_EQ(dm_->QryGnterce->FieldByName("NOM_TERC")->DataType(), ftFixedChar);
  // Code 0 matches no row, so the same statement that succeeded for 101 now returns false.
  EXPECT_FALSE(LookupRun(*dm_->QryGnterce,
                         {{u"CODEMPR", CurrentCompanyValue()}, {u"CODTERC", Variant(0.0)}}));
  // This dataset calls its company parameter CODEMPRE, with a final E, unlike the CODEMPR of its
  // neighbours. Parameters given by name must follow that spelling.
  EXPECT_TRUE(LookupRun(*dm_->QryNmConce2, {{u"CODEMPRE", CurrentCompanyValue()},
                                            {u"CODCONC", Variant(int32_t{500})}}));
  EXPECT_FALSE(dm_->QryNmConce2->FieldByName("NOM_CONC")->AsString().isEmpty());
}

TEST_P(PlanData, AStaleEditIsRefusedAndKeepsTheUsersEntries) {
  SClientDataSet& plans = *dm_->QrzUvAraru;
  plans.Close();  // the window opened it on the current company's plans
  plans.setCommandText(u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = 3\r\n");
  plans.Open();
  // Another user's change, made directly in the database after the record was read. It touches
  // NUM_CUOT while the user edits VAL_PLAN: the post is refused although the two changes do not
  // overlap.
  module_->db().exec("UPDATE NM_PLEDU SET NUM_CUOT = 99 WHERE COD_EMPR = 1 AND RMT_PLED = 3");
  plans.Edit();
  dm_->QrzUvAraruVAL_PLAN->setAsFloat(1234.5);
  try {
    plans.Post();
    // Reached only if Post() returns normally. Without it, a post that wrongly succeeds would skip
    // the catch block unnoticed.
    FAIL() << "the stale edit was stored";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(),
              u"El registro fue modificado por otro usuario. Vuelva a consultar los datos.");
  }
  // The refusal must not discard the edit: the record stays in edit mode with 1234.5, so the user
  // can still see what was typed.
  EXPECT_EQ(plans.State(), TDataSetState::dsEdit);
  EXPECT_DOUBLE_EQ(dm_->QrzUvAraruVAL_PLAN->AsFloat(), 1234.5);
}

TEST_P(PlanData, TheConnectionRefusesAServerThatIsNotTheExpectedOne) {
  SDCOMConnection& connection = *module_->window().DCOMCnction();
  // The fixture has already signed on. The expected ID is compared when a connection opens, so it
  // has to be closed and opened again.
  connection.Close();
  connection.ServerGUID = u"{00000000-0000-0000-0000-000000000000}";
  try {
    connection.Open();
    FAIL() << "signed on to the wrong server";
  } catch (const EDatabaseError& e) {
    // The message gives the name and ID the server reported, then the expected ones in brackets.
    // The names are equal here, so the ID alone is enough for a refusal.
    EXPECT_EQ(e.Message(),
              u"El servidor de aplicaciones ZUvAraru.ZUvAraruDmr "
              u"{4F2A9C1E-7B3D-4E8A-9C61-2D5B8E0F3A17} no es el esperado "
              u"(ZUvAraru.ZUvAraruDmr {00000000-0000-0000-0000-000000000000})");
  }
  // A refused server must not leave a half-open connection behind.
  EXPECT_FALSE(connection.Connected());
}

// The function turns the parameter into the last part of the test name, so a failure shows its
// back-end by name and not by index.
INSTANTIATE_TEST_SUITE_P(Backends, PlanData, ::testing::Values("sqlite", "postgresql", "http"),
                         [](const auto& info) { return std::string(info.param); });
