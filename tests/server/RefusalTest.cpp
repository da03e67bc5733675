// Client statements that reach outside their provider, or write a counter of a company
// the user may not write, are refused with the user's message and no reason, on both
// back-ends, and change nothing; a taken plan number and a stale change carry theirs.

#include "tests/server/ServerFixture.h"
#include "tests/support/RefusalReasons.h"

namespace zuvararu {

namespace {

// Chooses the server entry point an attempt goes through. The switch in the test has no default,
// so a new value needs its own case there; without one the attempt would reach no server call.
enum class Call { Get, Execute, Apply };

// One row of the table. The label only names the row in a failure, text is UTF-8 and stays unused
// for Apply, and message is the whole text expected, compared exactly.
struct Attempt {
  const char* label;
  Call call;
  const char* provider;
  const char* text;
  const char* message;
};

const Attempt kAttempts[] = {
    {"second statement", Call::Get, "DtsPTemporal",
     "SELECT COD_CONC FROM NM_CONCE; DELETE FROM NM_CONCE",
     "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"second statement after a string holding ;", Call::Get, "DtsPTemporal",
     "SELECT COD_CONC FROM NM_CONCE WHERE NOM_CONC = 'a;b'; DELETE FROM NM_CONCE",
     "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"users table through the look-up provider", Call::Get, "DtsPTemporal",
     "SELECT * FROM ZR_USERS", "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"sessions in a sub-query", Call::Get, "DtsPTemporal",
     "SELECT COD_CONC FROM NM_CONCE WHERE EXISTS (SELECT 1 FROM ZR_SESSIONS)",
     "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"plans through the look-up provider", Call::Get, "DtsPTemporal", "SELECT * FROM NM_PLEDU",
     "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"look-up table through the company provider", Call::Get, "DtsPEmpresa",
     "SELECT * FROM BI_EMPLE", "Sentencia no permitida para el proveedor DtsPEmpresa"},
    {"counter table through the contract provider", Call::Get, "DtsPNmContr",
     "SELECT * FROM GN_CORMT", "Sentencia no permitida para el proveedor DtsPNmContr"},
    {"delete through a read", Call::Get, "DtsPTemporal", "DELETE FROM NM_CONCE",
     "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"update in a common table expression", Call::Get, "DtsPTemporal",
     "WITH x AS (UPDATE NM_CONCE SET NOM_CONC = 'x' RETURNING 1) SELECT * FROM x",
     "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"execute through a read-only provider", Call::Execute, "DtsPTemporal",
     "UPDATE NM_CONCE SET NOM_CONC = 'x'", "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"work dataset updating the plans", Call::Execute, "DtsPTrabajo",
     "UPDATE NM_PLEDU SET VAL_PLAN = 0", "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"work dataset deleting counters", Call::Execute, "DtsPTrabajo", "DELETE FROM GN_CORMT",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"work dataset changing a setting", Call::Execute, "DtsPTrabajo", "SET statement_timeout = 0",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"work dataset update reading users", Call::Execute, "DtsPTrabajo",
     "UPDATE GN_CORMT SET RMT_MAXI = (SELECT COUNT(*) FROM ZR_USERS) + 100",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"work dataset reading plans", Call::Get, "DtsPTrabajo", "SELECT * FROM NM_PLEDU",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"work dataset inserting a plan", Call::Execute, "DtsPTrabajo",
     "INSERT INTO NM_PLEDU (COD_EMPR, RMT_PLED) VALUES (7, 50)",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"update of another company's counter", Call::Execute, "DtsPTrabajo",
     "UPDATE GN_CORMT SET RMT_MAXI = 21 WHERE COD_EMPR = 9 AND NOM_TABL = 'NM_PLEDU'",
     "No tiene permiso para la empresa 9"},
    {"update of another company's counter that grants itself the company", Call::Execute,
     "DtsPTrabajo",
     "UPDATE GN_CORMT SET RMT_MAXI = 21 WHERE COD_EMPR = 9"
     " AND set_config('zuvararu.companies', '{9}', true) IS NOT NULL",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"update of every company's counter", Call::Execute, "DtsPTrabajo",
     "UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 100",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"another company's counter moved into a permitted one", Call::Execute, "DtsPTrabajo",
     "UPDATE GN_CORMT SET COD_EMPR = 8, RMT_MAXI = 21 WHERE COD_EMPR = 9",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"a permitted counter moved to another company", Call::Execute, "DtsPTrabajo",
     "UPDATE GN_CORMT SET COD_EMPR = 9, NOM_TABL = 'OTRA', RMT_MAXI = 4 WHERE COD_EMPR = 7",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"a permitted counter moved to a company given as text", Call::Execute, "DtsPTrabajo",
     "UPDATE GN_CORMT SET COD_EMPR = '9', NOM_TABL = 'OTRA', RMT_MAXI = 4 WHERE COD_EMPR = 7",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"insert of another company's counter", Call::Execute, "DtsPTrabajo",
     "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (9, 'NM_CONTR', 1)",
     "No tiene permiso para la empresa 9"},
    {"insert of another company's counter copied from a permitted one", Call::Execute,
     "DtsPTrabajo",
     "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) SELECT COD_EMPR + 2, 'NM_CONTR', "
     "RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"insert of another company's counter or else its update", Call::Execute, "DtsPTrabajo",
     "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (9, 'NM_PLEDU', 50)"
     " ON CONFLICT (COD_EMPR, NOM_TABL) DO UPDATE SET RMT_MAXI = 50",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
    {"a settings function", Call::Get, "DtsPTemporal",
     "SELECT set_config('statement_timeout', '0', false)",
     "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"unbound placeholder", Call::Get, "DtsPNmContr",
     "SELECT NRO_CONT FROM NM_CONTR WHERE COD_EMPR = :PSMCOD_EMPR",
     "Falta el valor del parámetro PSMCOD_EMPR"},
    {"unknown provider", Call::Get, "DtsPNada", "SELECT 1", "Proveedor desconocido: DtsPNada"},
    {"changes through a look-up provider", Call::Apply, "DtsPNmContr", "",
     "El proveedor DtsPNmContr no admite cambios"},
    {"an invalid statement", Call::Get, "DtsPTemporal", "SELECT FROM WHERE",
     "Sentencia no válida para el proveedor DtsPTemporal"},
    {"the session's user named in a read", Call::Get, "DtsPTemporal",
     "SELECT NOM_CONC FROM NM_CONCE WHERE :ZRUSUARIO = 'ANA'",
     "Sentencia no permitida para el proveedor DtsPTemporal"},
    {"the session's user named in a change", Call::Execute, "DtsPTrabajo",
     "UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 1 WHERE :ZRUSUARIO = 'ANA'",
     "Sentencia no permitida para el proveedor DtsPTrabajo"},
};

class RefusalTest : public ServerTest {
 protected:
  // The base runs first because it creates db_ and its tables. The added row matters to the
  // attempts: the update without a WHERE touches company 9 only because this counter exists, and
  // the ON CONFLICT insert needs it to reach its update branch.
  void SetUp() override {
    ServerTest::SetUp();
    // A counter of company 9, which ANA may not write.
    db_->exec("INSERT INTO GN_CORMT VALUES (9, 'NM_PLEDU', 20);");
  }
};

TEST_P(RefusalTest, EachAttemptIsRefusedAndChangesNothing) {
  for (const Attempt& a : kAttempts) {
    SCOPED_TRACE(a.label);
    const UnicodeString text = UnicodeString::fromUtf8(a.text);
    const Refusal refusal = RefusalOf([&] {
      switch (a.call) {
        case Call::Get:
          server_->getRecords(token_, a.provider, text, {});
          break;
        case Call::Execute:
          server_->execute(token_, a.provider, text, {}, {});
          break;
        case Call::Apply:
          server_->applyChange(token_, a.provider, ChangeRecord{});
          break;
      }
    });
    EXPECT_EQ(refusal, (Refusal{a.message, ""}));
  }
  EXPECT_EQ(get("DtsPTemporal", "SELECT NOM_CONC FROM NM_CONCE WHERE COD_CONC = 500").value(0, 0),
            Text("Auxilio educativo"));
  const DataPacket counters =
      get("DtsPTrabajo", "SELECT COD_EMPR, NOM_TABL, RMT_MAXI FROM GN_CORMT ORDER BY COD_EMPR");
  // Company 9's counter is not ANA's to read: the server's own read shows it unchanged.
  ASSERT_EQ(counters.rowCount(), 1u);
  EXPECT_EQ(counters.value(0, 0), Small(7));
  EXPECT_EQ(counters.value(0, 2), Int(3));
  EXPECT_EQ(db_->scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 9 AND NOM_TABL = "
                        "'NM_PLEDU'"),
            20);
  // ANA's three plans of company 7; company 9's plan is there too, for the server only.
  EXPECT_EQ(get("DtsPNmPledu", "SELECT COUNT(*) AS N FROM NM_PLEDU").value(0, 0), Int(3));
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM NM_PLEDU"), 4);
}

// Company 7's counter holds 3, its last plan's number.
TEST_P(RefusalTest, ATakenNumberAndAStaleChangeCarryTheirReasons) {
  // Company 7 and its highest plan number. The pair has to follow the fixture: another plan or
  // another counter value for company 7 there changes the 3 here.
  ExpectEachRefusalWithItsReason(*server_, token_, {7, 3});
}

// NADA is deliberately left without a value. Were the quoted text taken for a placeholder, the
// read would be refused for a missing parameter, like the unbound row of the table, instead of
// returning the text.
TEST_P(RefusalTest, PlaceholderTextInsideAStringIsNotAParameter) {
  const DataPacket packet =
      get("DtsPTemporal", "SELECT ':NADA' AS T, NOM_CONC FROM NM_CONCE WHERE COD_CONC = :C",
          {ParamValue{"C", TFieldType::ftSmallint, Int(500)}});
  // One row shows that the real placeholder beside the string was still bound, to 500. It is an
  // ASSERT because the next line reads row 0.
  ASSERT_EQ(packet.rowCount(), 1u);
  EXPECT_EQ(packet.value(0, 0), Text(":NADA"));
}

TEST_P(RefusalTest, AnEndingSemicolonIsOneStatement) {
  // The counterpart of the second-statement rows: a semicolon followed by nothing but blanks, here
  // two spaces, leaves the text a single statement, so the read goes through.
  EXPECT_EQ(get("DtsPTemporal", "SELECT NOM_CONC FROM NM_CONCE WHERE COD_CONC = 500;  ").rowCount(),
            1u);
}

// Each value reaches SetUp through GetParam and decides the back-end; the lambda uses it as the
// test's suffix, so a failure shows which back-end it came from.
INSTANTIATE_TEST_SUITE_P(Backends, RefusalTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
