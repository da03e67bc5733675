// The suite's remote datasets on the embedded application server: statements and their
// parameters, the work dataset's line-by-line writer with the counter statements it
// carries, and the general data module's re-query.

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <memory>

#include "server/embedded/EmbeddedProtocol.h"
#include "suite/base/DtmGnLibre.h"
#include "suite/controls/SClientDataSet.h"
#include "suite/controls/SDCOMConnection.h"
#include "suite/controls/SWorkDataSet.h"

namespace {

std::vector<std::u16string> paramNames(const SClientDataSet& ds) {
  std::vector<std::u16string> names;
  for (const auto& p : ds.Params().items()) names.push_back(p->Name().toStdU16());
  return names;
}

struct StatementCase {
  const char* name;
  const char16_t* text;
  std::vector<std::u16string> params;
};

TEST(SClientDataSet, TheStatementsPlaceholdersAreItsParameters) {
  const std::vector<StatementCase> cases = {
      {"none", u"SELECT * FROM NM_PLEDU", {}},
      {"in order, once each", u"SELECT 1 WHERE A = :PA AND B = :PB OR A = :pa", {u"PA", u"PB"}},
      {"not inside quotes", u"SELECT ':NO', \":NI\" FROM T WHERE C = :SI", {u"SI"}},
      {"not a cast", u"SELECT X::TEXT FROM T WHERE C = :C1", {u"C1"}},
      {"lone colon", u"SELECT 1 WHERE A = : B", {}},
  };
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.name);
    SClientDataSet ds(nullptr);
    ds.setCommandText(c.text);
    EXPECT_EQ(paramNames(ds), c.params);
  }
}

TEST(SClientDataSet, ANewStatementKeepsTheValuesOfTheParametersItStillHas) {
  SClientDataSet ds(nullptr);
  ds.setCommandText(u"SELECT 1 WHERE A = :KEEP AND B = :GONE");
  ds.ParamByName("KEEP")->setAsInteger(7);
  ds.ParamByName("KEEP")->setDataType(TFieldType::ftSmallint);
  ds.setCommandText(u"SELECT 2 WHERE A = :KEEP AND C = :NEW");
  EXPECT_EQ(paramNames(ds), (std::vector<std::u16string>{u"KEEP", u"NEW"}));
  EXPECT_EQ(ds.ParamByName("KEEP")->AsInteger(), 7);
  EXPECT_EQ(ds.ParamByName("KEEP")->DataType(), TFieldType::ftSmallint);
  EXPECT_EQ(ds.SQL().Count(), 1);
}

// The same writer however it is reached: the work dataset itself, a reference to the
// suite's or the platform's dataset class, or the statement's lines.
struct WriterCase {
  const char* name;
  std::function<void(SWorkDataSet&, const char16_t*)> write;
};

TEST(SWorkDataSet, TheEmptyTextClearsAndEveryOtherTextAddsALineHoweverItIsWritten) {
  const std::vector<WriterCase> cases = {
      {"Itself", [](SWorkDataSet& ds, const char16_t* text) { ds.setCommandText(text); }},
      {"AsSuiteDataSet",
       [](SWorkDataSet& ds, const char16_t* text) {
         static_cast<SClientDataSet&>(ds).setCommandText(text);
       }},
      {"AsPlatformDataSet",
       [](SWorkDataSet& ds, const char16_t* text) {
         static_cast<TClientDataSet&>(ds).setCommandText(text);
       }},
      {"ThroughItsLines",
       [](SWorkDataSet& ds, const char16_t* text) {
         TStringList lines;
         if (*text) lines.Add(text);
         ds.setSQL(lines);
       }},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    SWorkDataSet ds(nullptr);
    c.write(ds, u"");
    c.write(ds, u" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI ");
    c.write(ds, u" WHERE COD_EMPR = 7");
    c.write(ds, u" AND NOM_TABL = 'NM_PLEDU'");
    EXPECT_EQ(ds.SQL().Count(), 3);
    EXPECT_EQ(ds.CommandText(),
              u" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI \r\n WHERE COD_EMPR = 7\r\n"
              u" AND NOM_TABL = 'NM_PLEDU'\r\n");
    EXPECT_EQ(paramNames(ds), std::vector<std::u16string>{u"RMTMAXI"});
    c.write(ds, u"");
    EXPECT_EQ(ds.SQL().Count(), 0);
    EXPECT_TRUE(ds.CommandText().isEmpty());
    EXPECT_TRUE(ds.Params().items().empty());
  }
}

// A signed-on connection to a fresh embedded demo database.
class OnTheServer : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    zuvararu::embedded::RegisterEmbeddedProtocol();
    path_ = ::testing::TempDir() + "controls-" + std::to_string(getpid()) + ".sqlite";
    connection_ = std::make_unique<SDCOMConnection>(nullptr);
    connection_->Protocol = u"local";
    connection_->Server = UnicodeString::fromUtf8(path_);
    connection_->User = u"DEMO";
    connection_->Password = u"demo";
    connection_->Open();
  }
  void TearDown() override {
    connection_.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
  }
  int counter(int company) {
    SClientDataSet ds(nullptr);
    ds.setProviderName(u"DtsPGnCormt");
    ds.setRemoteServer(connection_.get());
    ds.Params().CreateParam(TFieldType::ftSmallint, u"CODEMPR")->setAsInteger(company);
    ds.Params().CreateParam(TFieldType::ftString, u"NOMTABL")->setAsString(u"'NM_PLEDU'");
    ds.Open();
    return ds.IsEmpty() ? -1 : ds.FieldByName("RMT_MAXI")->AsInteger();
  }

  std::string path_;
  std::unique_ptr<SDCOMConnection> connection_;
};

TEST_F(OnTheServer, TheWorkDatasetUpdatesACounterAndInsertsTheFirstRow) {
  SWorkDataSet work(nullptr);
  work.setProviderName(u"DtsPTrabajo");
  work.setRemoteServer(connection_.get());
  work.setCommandText(u"");
  work.setCommandText(u" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI ");
  work.setCommandText(u" WHERE COD_EMPR = 1");
  work.setCommandText(u" AND NOM_TABL = 'NM_PLEDU'");
  work.ParamByName("RMTMAXI")->setAsInteger(341);
  EXPECT_EQ(work.Execute(), 1);
  EXPECT_EQ(counter(1), 341);

  EXPECT_EQ(counter(7), -1);
  work.setCommandText(u"");
  work.setCommandText(u" SELECT * FROM GN_CORMT WHERE 1 = 0 ");
  work.Open();
  EXPECT_TRUE(work.IsEmpty());
  work.Insert();
  work.FieldByName("COD_EMPR")->setAsInteger(7);
  work.FieldByName("NOM_TABL")->setAsString(u"NM_PLEDU");
  work.FieldByName("RMT_MAXI")->setAsInteger(58);
  work.Post();
  work.Close();
  EXPECT_EQ(counter(7), 58);
}

TEST_F(OnTheServer, ARefusedWorkStatementReachesTheCallerAndChangesNothing) {
  SWorkDataSet work(nullptr);
  work.setProviderName(u"DtsPTrabajo");
  work.setRemoteServer(connection_.get());
  work.setCommandText(u" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI ");
  work.setCommandText(u" WHERE COD_EMPR = 1 AND NOM_TABL = 'NM_PLEDU'");
  work.ParamByName("RMTMAXI")->setAsInteger(5);
  try {
    work.Execute();
    FAIL() << "the counter went back";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(),
              u"Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.");
  }
  EXPECT_EQ(counter(1), 340);
}

TEST_F(OnTheServer, ReConsultarRunsTheDatasetAgainWithTheValuesInOrder) {
  SClientDataSet highest(nullptr);
  highest.setProviderName(u"DtsPSecConc");
  highest.setRemoteServer(connection_.get());
  highest.setCommandText(
      u"select max(rmt_pled) max_rmt\r\nfrom nm_pledu\r\nwhere cod_empr = :CODEMPR\r\n \r\n");
  DtmGnLibre->ReConsultar(&highest, {Variant(int32_t{2})});
  EXPECT_TRUE(highest.Active());
  EXPECT_EQ(highest.FieldByName("max_rmt")->AsInteger(), 330);
  DtmGnLibre->ReConsultar(&highest, {Variant(int32_t{1})});
  EXPECT_EQ(highest.FieldByName("MAX_RMT")->AsInteger(), 340);
  try {
    DtmGnLibre->ReConsultar(&highest, {Variant(int32_t{1}), Variant(int32_t{2})});
    FAIL() << "a value without a parameter was accepted";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Índice de lista fuera de límites (1)");
  }
}

TEST_F(OnTheServer, ADatasetWithoutConnectionSaysSo) {
  SClientDataSet orphan(nullptr);
  orphan.setName(u"QryHuerfano");
  orphan.setProviderName(u"DtsPGnEmpre");
  try {
    orphan.Open();
    FAIL() << "opened without a connection";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(
        e.Message(),
        u"Falta la conexión con el servidor de aplicaciones del conjunto de datos QryHuerfano");
  }
}

}  // namespace
