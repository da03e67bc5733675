// Client statements that reach outside their provider are refused with the user's
// message, on both back-ends, and change nothing.

#include "tests/server/ServerFixture.h"

namespace {

enum class Call { Get, Execute, Apply };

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
};

class RefusalTest : public ServerTest {};

TEST_P(RefusalTest, EachAttemptIsRefusedAndChangesNothing) {
  for (const Attempt& a : kAttempts) {
    SCOPED_TRACE(a.label);
    const UnicodeString text = UnicodeString::fromUtf8(a.text);
    const std::string message = MessageOf([&] {
      switch (a.call) {
        case Call::Get:
          server_->getRecords(token_, a.provider, text, {});
          break;
        case Call::Execute:
          server_->execute(token_, a.provider, text, {});
          break;
        case Call::Apply:
          server_->applyChange(token_, a.provider, ChangeRecord{});
          break;
      }
    });
    EXPECT_EQ(message, a.message);
  }
  EXPECT_EQ(get("DtsPTemporal", "SELECT NOM_CONC FROM NM_CONCE WHERE COD_CONC = 500").value(0, 0),
            Text("Auxilio educativo"));
  EXPECT_EQ(get("DtsPTrabajo", "SELECT RMT_MAXI FROM GN_CORMT").value(0, 0), Int(3));
  EXPECT_EQ(get("DtsPNmPledu", "SELECT COUNT(*) AS N FROM NM_PLEDU").value(0, 0), Int(4));
}

TEST_P(RefusalTest, PlaceholderTextInsideAStringIsNotAParameter) {
  const DataPacket packet =
      get("DtsPTemporal", "SELECT ':NADA' AS T, NOM_CONC FROM NM_CONCE WHERE COD_CONC = :C",
          {ParamValue{"C", TFieldType::ftSmallint, Int(500)}});
  ASSERT_EQ(packet.rowCount(), 1u);
  EXPECT_EQ(packet.value(0, 0), Text(":NADA"));
}

TEST_P(RefusalTest, AnEndingSemicolonIsOneStatement) {
  EXPECT_EQ(get("DtsPTemporal", "SELECT NOM_CONC FROM NM_CONCE WHERE COD_CONC = 500;  ").rowCount(),
            1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, RefusalTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
