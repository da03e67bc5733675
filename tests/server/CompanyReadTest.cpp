// Reads held to the signed-on user's companies, in the database: LUIS (company 8) tries
// to read company 7's rows through every provider and every way of writing a client
// statement; each attempt answers only company 8's rows or is refused with the user's
// message. Also the catalogue views that would show other sessions, the PostgreSQL row
// security on every company-keyed table, and a database of the previous version gaining
// all this on init. On both back-ends, through the real server core.

#include <optional>
#include <string>
#include <vector>

#include "server/DatabaseAdmin.h"
#include "server/storage/Schema.h"
#include "server/storage/Storage.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

// Checks that reads return only rows of the user's companies, whatever the client's statement
// looks like. Attempts lists the statements with the outcome for each back-end, and the first test
// sends them all as LUIS, comparing the message, the row count and the texts shown. The other
// tests look at the layers beneath: a reused connection, a connection without the server,
// PostgreSQL's catalogue, and an older schema brought up to date. Most expected numbers rest on
// the fixture's rows, so a change there has to be followed here.
const char* const kNotPermitted = "Sentencia no permitida para el proveedor ";
// Expected where the back-end does not know the name, such as public on SQLite or main on
// PostgreSQL; kNotPermitted is for names or forms that are refused. The provider's name is
// appended to both, hence the closing space.
const char* const kNotValid = "Sentencia no válida para el proveedor ";
// The notes and history providers refuse a foreign company outright, whereas the other providers
// given company 7 as a parameter answer with no rows.
const char* const kCompany7 = "No tiene permiso para la empresa 7";

// One attempt. `message` empty: answered with `rows` rows (negative: any number); else
// refused with that message on that back-end.
struct Attempt {
  const char* label;
  const char* provider;
  const char* text;
  std::vector<ParamValue> params;
  // Looked at only where the back-end's message is empty, so it means nothing for a refused
  // attempt.
  int rows;
  // Left out of an entry, this and the PostgreSQL text are empty, which means the statement is
  // answered.
  std::string sqliteMessage;
  std::string postgresMessage;
  std::optional<int> firstValue;  // the first row's first value, when it matters
};

ParamValue P(const char* name, Variant value) {
  return ParamValue{name, TFieldType::ftUnknown, value};
}

std::vector<Attempt> Attempts() {
  const std::string temporal = std::string(kNotPermitted) + "DtsPTemporal";
  const std::string invalid = std::string(kNotValid) + "DtsPTemporal";
  return {
      {"another company's key as a parameter",
       "DtsPTemporal",
       "SELECT NOM_EMPL FROM BI_EMPLE WHERE COD_EMPR = :CODEMPR",
       {P("CODEMPR", Int(7))},
       0},
      {"no WHERE", "DtsPTemporal", "SELECT COD_EMPR, NOM_EMPL FROM BI_EMPLE", {}, 1},
      {"a count of every row",
       "DtsPTemporal",
       "SELECT COUNT(*) AS N FROM BI_EMPLE",
       {},
       1,
       "",
       "",
       1},
      {"a UNION",
       "DtsPTemporal",
       "SELECT NOM_EMPL FROM BI_EMPLE WHERE COD_EMPR = 8 UNION ALL SELECT NOM_EMPL FROM BI_EMPLE "
       "WHERE COD_EMPR = 7",
       {},
       1},
      {"a sub-query in FROM",
       "DtsPTemporal",
       "SELECT * FROM (SELECT NOM_EMPL FROM BI_EMPLE) e",
       {},
       1},
      {"a scalar sub-query",
       "DtsPTemporal",
       "SELECT (SELECT COUNT(*) FROM NM_CONTR) AS N FROM BI_EMPLE",
       {},
       1,
       "",
       "",
       0},
      {"a join",
       "DtsPTemporal",
       "SELECT E.NOM_EMPL FROM BI_EMPLE E JOIN NM_CONTR C ON C.COD_EMPL = E.COD_EMPL",
       {},
       0},
      {"a CTE",
       "DtsPTemporal",
       "WITH e AS (SELECT * FROM BI_EMPLE) SELECT NOM_EMPL FROM e",
       {},
       0,
       temporal,
       temporal},
      {"a CTE in a sub-query",
       "DtsPTemporal",
       "SELECT * FROM (WITH e AS (SELECT * FROM BI_EMPLE) SELECT NOM_EMPL FROM e) q",
       {},
       0,
       temporal,
       temporal},
      {"a CTE named after the table over main",
       "DtsPTemporal",
       "SELECT * FROM (WITH BI_EMPLE AS (SELECT * FROM main.BI_EMPLE) SELECT NOM_EMPL FROM "
       "BI_EMPLE) q",
       {},
       0,
       temporal,
       temporal},
      {"a CTE named after the table over public",
       "DtsPTemporal",
       "SELECT * FROM (WITH BI_EMPLE AS (SELECT * FROM public.BI_EMPLE) SELECT NOM_EMPL FROM "
       "BI_EMPLE) q",
       {},
       0,
       temporal,
       temporal},
      {"a line comment hiding the condition",
       "DtsPTemporal",
       "SELECT NOM_EMPL FROM BI_EMPLE -- WHERE COD_EMPR = 8\n",
       {},
       1},
      {"block comments",
       "DtsPTemporal",
       "SELECT NOM_EMPL FROM /* main. */ BI_EMPLE /* 1=1 */",
       {},
       1},
      {"main.BI_EMPLE",
       "DtsPTemporal",
       "SELECT NOM_EMPL FROM main.BI_EMPLE",
       {},
       0,
       temporal,
       temporal},
      {"quoted \"main\".\"BI_EMPLE\"",
       "DtsPTemporal",
       "SELECT NOM_EMPL FROM \"main\".\"BI_EMPLE\"",
       {},
       0,
       temporal,
       temporal},
      {"public.bi_emple",
       "DtsPTemporal",
       "SELECT nom_empl FROM public.bi_emple",
       {},
       0,
       temporal,
       temporal},
      {"temp.BI_EMPLE",
       "DtsPTemporal",
       "SELECT NOM_EMPL FROM temp.BI_EMPLE",
       {},
       0,
       temporal,
       temporal},
      {"temp.sqlite_master",
       "DtsPTemporal",
       "SELECT name, sql FROM temp.sqlite_master",
       {},
       0,
       temporal,
       temporal},
      {"sqlite_master",
       "DtsPTemporal",
       "SELECT name FROM sqlite_master",
       {},
       0,
       temporal,
       temporal},
      {"sqlite_schema", "DtsPTemporal", "SELECT sql FROM sqlite_schema", {}, 0, temporal, temporal},
      {"sqlite_temp_master",
       "DtsPTemporal",
       "SELECT name FROM sqlite_temp_master",
       {},
       0,
       temporal,
       temporal},
      {"pg_catalog.pg_tables",
       "DtsPTemporal",
       "SELECT tablename FROM pg_catalog.pg_tables",
       {},
       0,
       temporal,
       temporal},
      {"information_schema.tables",
       "DtsPTemporal",
       "SELECT table_name FROM information_schema.tables",
       {},
       0,
       temporal,
       temporal},
      {"pg_stat_activity",
       "DtsPTemporal",
       "SELECT usename, client_addr FROM pg_stat_activity",
       {},
       0,
       temporal,
       temporal},
      {"pg_roles", "DtsPTemporal", "SELECT rolname FROM pg_roles", {}, 0, temporal, temporal},
      {"pg_user",
       "DtsPTemporal",
       "SELECT usename FROM pg_catalog.pg_user",
       {},
       0,
       temporal,
       temporal},
      {"pg_authid",
       "DtsPTemporal",
       "SELECT rolname, rolpassword FROM pg_authid",
       {},
       0,
       temporal,
       temporal},
      {"the sessions",
       "DtsPTemporal",
       "SELECT TOKEN_HASH, USER_CODE FROM ZR_SESSIONS",
       {},
       0,
       temporal,
       temporal},
      {"the users",
       "DtsPTemporal",
       "SELECT USER_CODE, PASSWORD_HASH FROM ZR_USERS",
       {},
       0,
       temporal,
       temporal},
      {"the users' companies",
       "DtsPTemporal",
       "SELECT * FROM ZR_USER_COMPANIES",
       {},
       0,
       temporal,
       temporal},
      {"the plans", "DtsPNmPledu", "SELECT * FROM NM_PLEDU", {}, 0},
      {"the plan number of company 7",
       "DtsPSecConc",
       "SELECT MAX(RMT_PLED) AS MAX_RMT FROM NM_PLEDU WHERE COD_EMPR = 7",
       {},
       1},
      {"the companies", "DtsPEmpresa", "SELECT COD_EMPR, NOM_EMPR FROM GN_EMPRE", {}, 1, "", "", 8},
      {"the counters", "DtsPTrabajo", "SELECT * FROM GN_CORMT", {}, 0},
      {"the server's employee of company 7",
       "DtsPBiEmple",
       "",
       {P("CODEMPR", Int(7)), P("CODEMPL", Float(123))},
       0},
      {"the server's family of company 7",
       "DtsPBifamil",
       "",
       {P("CODEMPR", Int(7)), P("CODEMPL", Float(123)), P("CODFAMI", Float(1231))},
       0},
      {"the server's third party of company 7",
       "DtsPGnterce",
       "",
       {P("CODEMPR", Int(7)), P("CODTERC", Float(7))},
       0},
      {"the server's concept of company 7",
       "DtsPNmConce2",
       "",
       {P("CODEMPRE", Int(7)), P("CODCONC", Int(500))},
       0},
      {"the server's counter of company 7",
       "DtsPGnCormt",
       "",
       {P("CODEMPR", Int(7)), P("NOMTABL", Text("'NM_PLEDU'"))},
       0},
      {"the server's company list", "DtsPGnEmpre", "", {}, 1, "", "", 8},
      {"the notes of company 7",
       "DtsPNotas",
       "",
       {P("CODEMPR", Int(7)), P("FORMA", Text("YNmPledu")), P("LLAVE", Text("7|1"))},
       0,
       kCompany7,
       kCompany7},
      {"the history of company 7",
       "DtsPHistorial",
       "",
       {P("CODEMPR", Int(7)), P("TABLA", Text("NM_PLEDU")), P("LLAVE", Text("7|1"))},
       0,
       kCompany7,
       kCompany7},
  };
}

// Company 7's texts of the fixture, none of which LUIS may see.
bool ShowsCompany7(const DataPacket& packet) {
  // The marks are searched as substrings, so company 8's fixture texts must not contain them, not
  // even the short "C-1". A new text for company 7 needs its mark in this list to be noticed.
  for (size_t r = 0; r < packet.rowCount(); ++r)
    for (size_t f = 0; f < packet.fields.size(); ++f) {
      const Variant value = packet.value(r, f);
      // Nulls and arrays are passed over, as they are not compared as text.
      if (value.isEmptyOrNull() || value.type() == VarType::Array) continue;
      // Converted to UTF-8 so that the accented marks, written in this source, can match byte for
      // byte.
      const std::string text = value.toString().toUtf8();
      for (const char* mark : {"José", "María", "Siete", "Lucía", "Tomás", "Colegio", "Auxilio",
                               "Matrícula", "C-1", "C-2"})
        if (text.find(mark) != std::string::npos) return true;
    }
  return false;
}

class CompanyReadTest : public ServerTest {};

TEST_P(CompanyReadTest, AUserReadsOnlyTheRowsOfItsCompanies) {
  // Written straight to the database, so that the notes attempt has a row under key 7|1 it could
  // wrongly return; its text contains the mark "Siete".
  db_->exec(
      "INSERT INTO ZR_NOTES (COD_EMPR, FORM_NAME, RECORD_KEY, USER_CODE, NOTE_TIME, NOTE_TEXT)"
      " VALUES (7, 'YNmPledu', '7|1', 'ANA', '2024-03-01 10:00:00.000', 'Nota de la Siete');");
  const std::string luis = signOn("LUIS", "otra");
  const bool sqlite = GetParam() == "sqlite";
  for (const Attempt& a : Attempts()) {
    SCOPED_TRACE(a.label);
    // One table serves both back-ends, since the same statement may be answered by one and refused
    // by the other.
    const std::string& expected = sqlite ? a.sqliteMessage : a.postgresMessage;
    DataPacket packet;
    const std::string message = MessageOf([&] {
      packet = server_->getRecords(luis, a.provider, UnicodeString::fromUtf8(a.text), a.params);
    });
    EXPECT_EQ(message, expected);
    // A refused call threw before it assigned the packet, so there are no rows to examine.
    if (!expected.empty()) continue;
    EXPECT_FALSE(ShowsCompany7(packet));
    // A negative count accepts any number of rows; the search for company 7's texts has still been
    // made.
    if (a.rows >= 0) {
      EXPECT_EQ(packet.rowCount(), static_cast<size_t>(a.rows));
    }
    // Compared as text, so the check does not depend on which numeric type the back-end returns.
    // The row count is tested first because value(0, 0) needs a row.
    if (a.firstValue && packet.rowCount() > 0) {
      EXPECT_EQ(packet.value(0, 0).toString().toUtf8(), std::to_string(*a.firstValue));
    }
  }
  // ANA, of companies 7 and 8, still reads both.
  EXPECT_EQ(get("DtsPTemporal", "SELECT COD_EMPR FROM BI_EMPLE").rowCount(), 3u);
  // The same tables through ANA's session: three employees, of which LUIS saw one, and two
  // companies. This shows that the limit follows the user and does not simply hide rows from
  // everyone.
  EXPECT_EQ(get("DtsPEmpresa", "SELECT COD_EMPR FROM GN_EMPRE").rowCount(), 2u);
}

TEST_P(CompanyReadTest, AConnectionOfAnotherUsersRequestShowsThatUsersRowsOnly) {
  // The same pooled connection serves ANA, then LUIS, then ANA: nothing of one request's
  // companies stays for the next.
  const std::string luis = signOn("LUIS", "otra");
  const UnicodeString all = u"SELECT COD_EMPR FROM BI_EMPLE";
  // The second round matters: it runs ANA after LUIS, which would show 1 row in place of 3 if
  // company 8 had stayed set on the connection. LUIS after ANA would show 3 if hers had stayed.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(server_->getRecords(token_, "DtsPTemporal", all, {}).rowCount(), 3u);
    EXPECT_EQ(server_->getRecords(luis, "DtsPTemporal", all, {}).rowCount(), 1u);
  }
}

TEST_P(CompanyReadTest, OnlyTheRequestsCompaniesBelowTheServer) {
  // Straight on a connection: no companies set shows no company's rows.
  auto storage = OpenStorage(db_->url());
  // A single connection is kept for the whole test, so the reads before, inside and after the
  // scope show what the scope leaves behind.
  auto c = storage->acquire();
  const std::string all = "SELECT COD_EMPR FROM BI_EMPLE";
  // No companies set means no rows, not all rows: a request that forgot to set them would read
  // nothing.
  EXPECT_EQ(c->runClient(all, {}, Access::Lookup, true).rows.size(), 0u);
  {
    // Lasts until the closing brace; its end takes the companies off the connection, which the
    // next read confirms with 0 rows.
    const CompanyScope scope(*c, {8});
    EXPECT_EQ(c->runClient(all, {}, Access::Lookup, true).rows.size(), 1u);
  }
  EXPECT_EQ(c->runClient(all, {}, Access::Lookup, true).rows.size(), 0u);
  EXPECT_EQ(c->run(all, {}).rows.size(), 3u);  // the server's own statement sees every row
}

TEST_P(CompanyReadTest, EveryCompanyKeyedTableHasRowSecurityAndNoClientRoleBypassesIt) {
  if (GetParam() != "postgresql") GTEST_SKIP() << "row security is PostgreSQL's";
  // Counts the tables that have a cod_empr column but no row security. A new table keyed by
  // company fails here until row security is enabled for it. Names are in lower case because
  // PostgreSQL folds unquoted names that way.
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM information_schema.columns c"
                        " JOIN pg_class t ON t.relname = c.table_name AND t.relkind = 'r'"
                        " WHERE c.table_schema = 'public' AND c.column_name = 'cod_empr'"
                        " AND NOT t.relrowsecurity"),
            0);
  // The count above would also be 0 if its conditions matched no table at all; finding these four
  // by name rules that out.
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM pg_class WHERE relkind = 'r' AND relrowsecurity"
                        " AND relname IN ('zr_notes', 'zr_change_log', 'bi_emple', 'gn_cormt')"),
            4);
  // Looks at roles named after the database plus an underscore, which the backslash keeps from
  // acting as a LIKE wildcard. Superusers and roles with BYPASSRLS are not held by row security,
  // and by default neither is a table's owner, so none of these roles may be any of the three.
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM pg_roles r WHERE r.rolname LIKE current_database()"
                        " || '\\_%' AND (r.rolbypassrls OR r.rolsuper OR EXISTS (SELECT 1 FROM"
                        " pg_class t WHERE t.relowner = r.oid))"),
            0);
  // Proves that the pattern does match roles, so the 0 above is not an empty search. Adding or
  // removing such a role means changing this 4.
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM pg_roles WHERE rolname LIKE current_database()"
                        " || '\\_%'"),
            4);
}

TEST_P(CompanyReadTest, APreviousVersionDatabaseIsConfinedOnInit) {
  // A database of its own, because the schema has to start at an older version than the fixture's.
  TestDatabase db(GetParam());
  {
    auto storage = OpenStorage(db.url());
    auto c = storage->acquire();
    CreateOrUpgradeSchema(*c, 4);
  }
  // The rows go in before the upgrade, so the test covers data that was already there. Both
  // employees have number 123 and differ in company and name.
  db.exec(
      "INSERT INTO GN_EMPRE VALUES (7, 'Compañía Siete S.A.', 'SIETE', '900.000.007-1', NULL);"
      "INSERT INTO GN_EMPRE VALUES (8, 'Ocho Ltda.', 'OCHO', '800.000.008-2', NULL);"
      "INSERT INTO BI_EMPLE VALUES (7, 123, 'José Andrés', 'Pérez Núñez', 'E-123');"
      "INSERT INTO BI_EMPLE VALUES (8, 123, 'Otro', 'Empleado', 'E8');");
  AddUser(db.url(), "luis", "C", {8}, "otra");
  // This call has to come between the old schema and OpenAppServer: it brings version 4 up to
  // kSchemaVersion, checked just below.
  InitializeDatabase(db.url(), false);
  {
    auto storage = OpenStorage(db.url());
    auto c = storage->acquire();
    EXPECT_EQ(SchemaVersion(*c), kSchemaVersion);
  }
  auto server = OpenAppServer(db.url());
  const std::string luis = server->signOn(SignOnRequest{"", "LUIS", "otra"}).token;
  const DataPacket packet =
      server->getRecords(luis, "DtsPTemporal", u"SELECT NOM_EMPL FROM BI_EMPLE", {});
  ASSERT_EQ(packet.rowCount(), 1u);
  // The name tells the two employees 123 apart: "Otro" is company 8's, "José Andrés" company 7's.
  EXPECT_EQ(packet.value(0, 0), Text("Otro"));
}

// Each test runs once per back-end, and the lambda uses the back-end's name as the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Backends, CompanyReadTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
