#include "server/storage/Schema.h"

#include <string>

#include "server/ServerTexts.h"
#include "server/storage/StorageOpenError.h"

namespace zuvararu {

namespace {

// The plan counters: client statements write them (company by company, each only upwards).
// Its company write guard is named after it and so fires before its counter guard
// (PostgreSQL fires triggers by name).
constexpr const char* kCounterTable = "GN_CORMT";
constexpr const char* kCounterGuard = "GN_CORMT_SOLO_AUMENTA";

// A database past version 0 does not run this script again, so a table changed here reaches new
// databases only; existing ones need a further step.
std::string Version1(const Connection& c) {
  const std::string blob = c.blobType();
  // ZR_USERS and ZR_PROGRAMS come before the tables that reference them, and the counter guard
  // comes last because its trigger needs GN_CORMT.
  return "CREATE TABLE GN_EMPRE (COD_EMPR SMALLINT NOT NULL PRIMARY KEY, NOM_EMPR VARCHAR(60) NOT "
         "NULL,"
         " INI_EMPR VARCHAR(10) NOT NULL, NIT_EMPR VARCHAR(20) NOT NULL, BMP_REPO " +
         blob +
         ");\n"
         "CREATE TABLE BI_EMPLE (COD_EMPR SMALLINT NOT NULL, COD_EMPL DOUBLE PRECISION NOT NULL,"
         " NOM_EMPL VARCHAR(25) NOT NULL, APE_EMPL VARCHAR(25) NOT NULL, COD_INTE VARCHAR(10),"
         " PRIMARY KEY (COD_EMPR, COD_EMPL));\n"
         "CREATE TABLE NM_CONTR (COD_EMPR SMALLINT NOT NULL, COD_EMPL DOUBLE PRECISION NOT NULL,"
         " NRO_CONT VARCHAR(12) NOT NULL, FEC_INGR TIMESTAMP, PRIMARY KEY (COD_EMPR, COD_EMPL, "
         "NRO_CONT));\n"
         "CREATE TABLE BI_FAMIL (COD_EMPR SMALLINT NOT NULL, COD_EMPL DOUBLE PRECISION NOT NULL,"
         " COD_FAMI DOUBLE PRECISION NOT NULL, NOM_FAMI VARCHAR(40), APE_FAMI VARCHAR(40),"
         " PRIMARY KEY (COD_EMPR, COD_EMPL, COD_FAMI));\n"
         "CREATE TABLE GN_TERCE (COD_EMPR SMALLINT NOT NULL, COD_TERC DOUBLE PRECISION NOT NULL,"
         " NOM_TERC CHAR(40) NOT NULL, APE_TERC CHAR(40) NOT NULL, PRIMARY KEY (COD_EMPR, "
         "COD_TERC));\n"
         "CREATE TABLE NM_CONCE (COD_EMPR SMALLINT NOT NULL, COD_CONC SMALLINT NOT NULL, NOM_CONC "
         "CHAR(40),"
         " PRIMARY KEY (COD_EMPR, COD_CONC));\n"
         "CREATE TABLE NM_TPROT (COD_EMPR SMALLINT NOT NULL, COD_PROT SMALLINT NOT NULL, NOM_PROT "
         "VARCHAR(40),"
         " PRIMARY KEY (COD_EMPR, COD_PROT));\n"
         "CREATE TABLE NM_MDEJA (COD_EMPR SMALLINT NOT NULL, COD_MDEJ VARCHAR(10) NOT NULL, "
         "NOM_MDEJ VARCHAR(40),"
         " PRIMARY KEY (COD_EMPR, COD_MDEJ));\n"
         "CREATE TABLE NM_PLEDU (ACT_USUA VARCHAR(8), ACT_HORA TIMESTAMP, ACT_ESTA CHAR(1),"
         " COD_EMPR SMALLINT NOT NULL, RMT_PLED INTEGER NOT NULL, COD_EMPL DOUBLE PRECISION, "
         "NRO_CONT VARCHAR(12),"
         " COD_BENE DOUBLE PRECISION, COD_CONC SMALLINT, VAL_PLAN DOUBLE PRECISION, FEC_PAGO "
         "TIMESTAMP,"
         " COD_TERC DOUBLE PRECISION, IND_OPER CHAR(1), NUM_CUOT SMALLINT, PRIMARY KEY (COD_EMPR, "
         "RMT_PLED));\n"
         "CREATE TABLE GN_CORMT (COD_EMPR SMALLINT NOT NULL, NOM_TABL VARCHAR(30) NOT NULL,"
         " RMT_MAXI INTEGER NOT NULL, PRIMARY KEY (COD_EMPR, NOM_TABL));\n"
         "CREATE TABLE ZR_USERS (USER_CODE VARCHAR(30) NOT NULL PRIMARY KEY, PASSWORD_HASH "
         "VARCHAR(200) NOT NULL,"
         " USER_TYPE VARCHAR(4) NOT NULL);\n"
         "CREATE TABLE ZR_USER_COMPANIES (USER_CODE VARCHAR(30) NOT NULL REFERENCES ZR_USERS "
         "(USER_CODE) ON DELETE CASCADE,"
         " COD_EMPR SMALLINT NOT NULL, PRIMARY KEY (USER_CODE, COD_EMPR));\n"
         "CREATE TABLE ZR_SESSIONS (TOKEN_HASH VARCHAR(64) NOT NULL PRIMARY KEY, USER_CODE "
         "VARCHAR(30) NOT NULL,"
         " CREATED_AT BIGINT NOT NULL, LAST_USED_AT BIGINT NOT NULL);\n"
         "CREATE TABLE ZR_PROGRAMS (PROG_CODE VARCHAR(20) NOT NULL PRIMARY KEY, PROG_NAME "
         "VARCHAR(60) NOT NULL,"
         " HELP_PATH VARCHAR(200) NOT NULL);\n"
         "CREATE TABLE ZR_PROGRAM_GRANTS (USER_TYPE VARCHAR(4) NOT NULL, PROG_CODE VARCHAR(20) NOT "
         "NULL"
         " REFERENCES ZR_PROGRAMS (PROG_CODE), PRIMARY KEY (USER_TYPE, PROG_CODE));\n" +
         c.increasingGuardScript(kCounterGuard, kCounterTable, "RMT_MAXI");
}

// Server tables only: no client role is granted them and no client kind may read them.
std::string Version3(const Connection& c) {
  const std::string id = "ID " + c.identityKeyType();
  return "CREATE TABLE ZR_NOTES (" + id +
         ", COD_EMPR SMALLINT NOT NULL, FORM_NAME VARCHAR(60) NOT NULL,"
         " RECORD_KEY VARCHAR(200) NOT NULL, USER_CODE VARCHAR(30) NOT NULL,"
         " NOTE_TIME TIMESTAMP NOT NULL, NOTE_TEXT VARCHAR(2000) NOT NULL);\n"
         "CREATE INDEX ZR_NOTES_RECORD ON ZR_NOTES (COD_EMPR, FORM_NAME, RECORD_KEY);\n"
         "CREATE TABLE ZR_CHANGE_LOG (" +
         id +
         ", TABLE_NAME VARCHAR(30) NOT NULL, COD_EMPR SMALLINT NOT NULL,"
         " RECORD_KEY VARCHAR(200) NOT NULL, USER_CODE VARCHAR(30) NOT NULL,"
         " CHANGE_TIME TIMESTAMP NOT NULL, CHANGE_KIND CHAR(1) NOT NULL, BEFORE_VALUES TEXT,"
         " AFTER_VALUES TEXT);\n"
         "CREATE INDEX ZR_CHANGE_LOG_RECORD ON ZR_CHANGE_LOG (COD_EMPR, TABLE_NAME, RECORD_KEY);\n";
}

// The failed sign-ons of each user and each client address (SUBJECT_KIND 'U' or 'A',
// SUBJECT_KEY the hash of the user code or of the address) and a user's lock-out. A
// server table: no client role is granted it.
std::string Version4() {
  // The key pairs kind with hash, so a user and an address have separate rows and counts even if
  // their hashes were equal.
  return "CREATE TABLE ZR_SIGNON_FAILURES (SUBJECT_KIND CHAR(1) NOT NULL, SUBJECT_KEY VARCHAR(64) "
         "NOT NULL,"
         " FAILURES INTEGER NOT NULL, FIRST_FAILED_AT BIGINT NOT NULL, LAST_FAILED_AT BIGINT NOT "
         "NULL,"
         " LOCKED_UNTIL BIGINT NOT NULL, PRIMARY KEY (SUBJECT_KIND, SUBJECT_KEY));\n";
}

// The outcome of each change request by its client-made id (RequestLedger): OUTCOME 'S'
// (applied, ROWS_AFFECTED) or 'R' (refused, MESSAGE and REASON), FINGERPRINT the hash of
// the request, CREATED_AT in seconds since 1970. A server table: no client role is granted it.
// Its rows are kept in the order of their key where the database can, so that recording an
// id writes one tree less on every change.
std::string Version6(const Connection& c) {
  return "CREATE TABLE ZR_REQUESTS (USER_CODE VARCHAR(30) NOT NULL, REQUEST_ID VARCHAR(64) NOT "
         "NULL,"
         " FINGERPRINT VARCHAR(64) NOT NULL, OUTCOME CHAR(1) NOT NULL, ROWS_AFFECTED INTEGER NOT "
         "NULL,"
         " MESSAGE TEXT, REASON VARCHAR(40), CREATED_AT BIGINT NOT NULL,"
         " PRIMARY KEY (USER_CODE, REQUEST_ID))" +
         c.keyOrderedTableSuffix() +
         ";\n"
         "CREATE INDEX ZR_REQUESTS_CREATED ON ZR_REQUESTS (CREATED_AT);\n";
}

// The keys every server process on the database shares (the one that signs device
// tokens), each made at its first use: KEY_VALUE in hex. A server table: no client role is
// granted it.
std::string Version7() {
  return "CREATE TABLE ZR_SERVER_KEYS (KEY_NAME VARCHAR(30) NOT NULL PRIMARY KEY, KEY_VALUE "
         "VARCHAR(128) NOT NULL);\n";
}

// The moment of each user's last good sign-on, in seconds since 1970; null until its first.
std::string Version8() { return "ALTER TABLE ZR_USERS ADD COLUMN LAST_SIGNON_AT BIGINT;\n"; }

}  // namespace

// Each step adds a row instead of changing one, so the highest number is the current version: rows
// 1, 2 and 3 give 3.
int SchemaVersion(Connection& connection) {
  if (!connection.hasTable("SCHEMA_VERSION")) return 0;
  // MAX gives one row even for an empty table, holding null, which counts as version 0.
  const SqlResult r = connection.run("SELECT MAX(VERSION) FROM SCHEMA_VERSION", {});
  return IsNull(r.rows.at(0).at(0)) ? 0 : static_cast<int>(std::get<int64_t>(r.rows[0][0]));
}

void RequireCurrentSchema(Connection& connection) {
  const int version = SchemaVersion(connection);
  if (version == 0) throw StorageOpenError(server_text::kNotInitialised, "no schema");
  if (version < kSchemaVersion)
    throw StorageOpenError(server_text::SchemaTooOld(version, kSchemaVersion), "older schema");
  if (version > kSchemaVersion)
    throw StorageOpenError(server_text::SchemaTooNew(version, kSchemaVersion), "newer schema");
}

void CreateOrUpgradeSchema(Connection& connection, int target) {
  {
    Transaction transaction(connection);
    int version = SchemaVersion(connection);
    if (version > kSchemaVersion)
      throw StorageOpenError(server_text::SchemaTooNew(version, kSchemaVersion), "newer schema");
    auto reached = [&](int next) {
      version = next;
      connection.run(
          "INSERT INTO SCHEMA_VERSION (VERSION) VALUES (" + connection.placeholder(1) + ")",
          {static_cast<int64_t>(next)});
    };
    if (version == 0) {
      connection.script("CREATE TABLE SCHEMA_VERSION (VERSION INTEGER NOT NULL PRIMARY KEY);");
      connection.script(Version1(connection));
      reached(1);
    }
    if (version == 1 && target >= 2) {
      connection.script(connection.companyWriteGuardScript(kCounterTable));
      reached(2);
    }
    if (version == 2 && target >= 3) {
      connection.script(Version3(connection));
      reached(3);
    }
    if (version == 3 && target >= 4) {
      connection.script(Version4());
      reached(4);
    }
    if (version == 4 && target >= 5) {
      if (const std::string script = connection.companyReadScript(kCounterTable); !script.empty())
        connection.script(script);
      reached(5);
    }
    if (version == 5 && target >= 6) {
      connection.script(Version6(connection));
      reached(6);
    }
    if (version == 6 && target >= 7) {
      connection.script(Version7());
      reached(7);
    }
    if (version == 7 && target >= 8) {
      connection.script(Version8());
      reached(8);
    }
    transaction.commit();
  }
  connection.secureClientAccess();
}

}  // namespace zuvararu
