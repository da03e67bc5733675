// The database's company guard on the counter table, below the server: a client
// statement writes only the companies set for its request, none before or after one,
// while the server's own statements are not limited; and a database of the previous
// schema version gains the guard on init. On both back-ends.

#include <optional>

#include "server/DatabaseAdmin.h"
#include "server/ServerErrors.h"
#include "server/storage/Schema.h"
#include "server/storage/Storage.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

const char* const kRows = R"(
INSERT INTO GN_EMPRE VALUES (7, 'Compañía Siete S.A.', 'SIETE', '900.000.007-1', NULL);
INSERT INTO GN_EMPRE VALUES (9, 'Nueve S.A.S.', 'NUEVE', '901.000.009-3', NULL);
INSERT INTO GN_CORMT VALUES (7, 'NM_PLEDU', 3);
INSERT INTO GN_CORMT VALUES (9, 'NM_PLEDU', 20);
)";

// The user's message of a client change through the work dataset ("" when it passes).
std::string ClientChange(Connection& c, const std::string& sql) {
  try {
    c.runClient(sql, {}, Access::Counter, false);
  } catch (const StorageError& e) {
    return FromStorage(e, "DtsPTrabajo", true).Message().toUtf8();
  }
  return "";
}

int64_t Counter(Connection& c, int company) {
  return std::get<int64_t>(
      c.run("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = " + std::to_string(company), {})
          .rows.at(0)
          .at(0));
}

class CompanyGuardTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CompanyGuardTest, ClientWritesOnlyTheCompaniesOfTheirRequest) {
  TestDatabase db(GetParam());
  InitializeDatabase(db.url(), false);
  db.exec(kRows);
  auto storage = OpenStorage(db.url());
  auto c = storage->acquire();  // one connection: each scope must end with its request

  struct Case {
    const char* label;
    std::optional<std::vector<int64_t>> companies;  // none: no request scope
    const char* sql;
    const char* message;
  } cases[] = {
      {"no companies set", std::nullopt, "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7",
       "No tiene permiso para la empresa 7"},
      {"its company set", std::vector<int64_t>{7},
       "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7", ""},
      {"after the request that set it", std::nullopt,
       "UPDATE GN_CORMT SET RMT_MAXI = 5 WHERE COD_EMPR = 7", "No tiene permiso para la empresa 7"},
      {"an empty set", std::vector<int64_t>{}, "INSERT INTO GN_CORMT VALUES (7, 'NM_CONTR', 1)",
       "No tiene permiso para la empresa 7"},
      {"another company set", std::vector<int64_t>{8, 9},
       "UPDATE GN_CORMT SET RMT_MAXI = 5 WHERE COD_EMPR = 7", "No tiene permiso para la empresa 7"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    std::optional<CompanyScope> scope;
    if (k.companies) scope.emplace(*c, *k.companies);
    EXPECT_EQ(ClientChange(*c, k.sql), k.message);
  }
  if (GetParam() == "sqlite") {
    // Only SQLite would store a text in the integer column.
    const CompanyScope scope(*c, {7});
    EXPECT_EQ(
        ClientChange(*c, "UPDATE GN_CORMT SET COD_EMPR = 'siete', RMT_MAXI = 5 WHERE COD_EMPR = 7"),
        "Sentencia no permitida para el proveedor DtsPTrabajo");
  }
  EXPECT_EQ(Counter(*c, 7), 4);

  // The server's own statements, with or without a request's companies.
  c->run("UPDATE GN_CORMT SET RMT_MAXI = 21 WHERE COD_EMPR = 9", {});
  {
    const CompanyScope scope(*c, {7});
    c->run("UPDATE GN_CORMT SET RMT_MAXI = 22 WHERE COD_EMPR = 9", {});
  }
  EXPECT_EQ(Counter(*c, 9), 22);
}

TEST_P(CompanyGuardTest, APreviousVersionDatabaseGainsTheGuardOnInit) {
  TestDatabase db(GetParam());
  {
    auto storage = OpenStorage(db.url());
    auto c = storage->acquire();
    CreateOrUpgradeSchema(*c, 1);
    EXPECT_EQ(SchemaVersion(*c), 1);
  }
  db.exec(kRows);
  AddUser(db.url(), "ana", "A", {7}, "clave");
  EXPECT_EQ(MessageOf([&] { OpenAppServer(db.url()); }),
            "El esquema de la base de datos es de la versión 1 y este programa usa la " +
                std::to_string(kSchemaVersion) +
                "; ejecute zuvararu-server init para actualizarlo");

  InitializeDatabase(db.url(), false);
  auto server = OpenAppServer(db.url());
  const std::string token = server->signOn(SignOnRequest{"", "ANA", "clave"}).token;
  auto execute = [&](const char* sql) {
    return server->execute(token, "DtsPTrabajo", UnicodeString::fromUtf8(sql), {}, {});
  };
  EXPECT_EQ(MessageOf([&] {
              execute(
                  "UPDATE GN_CORMT SET RMT_MAXI = 21 WHERE COD_EMPR = 9 AND NOM_TABL = "
                  "'NM_PLEDU'");
            }),
            "No tiene permiso para la empresa 9");
  EXPECT_EQ(execute("UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7 AND NOM_TABL = "
                    "'NM_PLEDU'"),
            1);
  const DataPacket counters = server->getRecords(
      token, "DtsPTrabajo", u"SELECT RMT_MAXI FROM GN_CORMT ORDER BY COD_EMPR", {});
  // ANA reads only her company's counter; company 9's is unchanged.
  ASSERT_EQ(counters.rowCount(), 1u);
  EXPECT_EQ(counters.value(0, 0), Int(4));
  EXPECT_EQ(db.scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 9"), 20);
}

INSTANTIATE_TEST_SUITE_P(Backends, CompanyGuardTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
