// Client statements run as guests: each attack a signed-on clerk of another company tried is
// refused before it reaches the database, and changes nothing; the databases hold on their
// own too (the SQLite authorizer's function list, PostgreSQL's revoked statistics and the
// client roles' own memory and temporary-file limits). On both back-ends, through the real
// server core.

#include <string>
#include <vector>

#include "server/storage/Storage.h"
#include "server/storage/StorageError.h"
#include "server/storage/StorageLimitError.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

using enum TFieldType;

constexpr const char* kTemporal = "Sentencia no permitida para el proveedor DtsPTemporal";
constexpr const char* kWork = "Sentencia no permitida para el proveedor DtsPTrabajo";
constexpr const char* kCompany9 = "No tiene permiso para la empresa 9";
constexpr const char* kTaken =
    "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";

// replace() nested until the text holds 8 MiB, searched for a pattern that almost matches.
std::string NestedReplace() {
  std::string text = "'xxxxxxxx'";
  for (int level = 0; level < 6; ++level) text = "replace(" + text + ", 'x', 'xxxxxxxx')";
  return "replace(" + text + ", 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy', 'z')";
}

enum class Call { Get, Execute };

struct Attack {
  const char* label;
  Call call;
  const char* provider;
  std::string text;
  std::vector<ParamValue> params;
  const char* message;
};

std::vector<Attack> Attacks() {
  const std::string mebibyte(1024 * 1024, 'x');
  return {
      {"a nested replace of 8 MiB",
       Call::Get,
       "DtsPTemporal",
       "SELECT length(" + NestedReplace() + ") AS N FROM NM_CONCE",
       {},
       kTemporal},
      {"a nested replace of 8 MiB inside a counter update",
       Call::Execute,
       "DtsPTrabajo",
       "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7 AND NOM_TABL = " + NestedReplace(),
       {},
       kWork},
      {"an aggregate of repeated texts",
       Call::Get,
       "DtsPTemporal",
       "SELECT length(string_agg(repeat('x', 1000000), '')) FROM generate_series(1, 900)",
       {},
       kTemporal},
      {"a sort of a long series by md5",
       Call::Get,
       "DtsPTemporal",
       "SELECT md5(g::text) AS M FROM generate_series(1, 300000000) g ORDER BY 1",
       {},
       kTemporal},
      {"a sort of 1 MiB rows made by a function",
       Call::Get,
       "DtsPTemporal",
       "SELECT zeroblob(1048576) AS B FROM BI_EMPLE a, BI_EMPLE b ORDER BY 1",
       {},
       kTemporal},
      {"a sort of 1 MiB rows made of a parameter",
       Call::Get,
       "DtsPTemporal",
       "SELECT :BIG AS B FROM BI_EMPLE a, BI_EMPLE b ORDER BY 1",
       {{"BIG", ftString, Variant(UnicodeString::fromUtf8(mebibyte))}},
       kTemporal},
      {"other companies' counters copied into one's own",
       Call::Execute,
       "DtsPTrabajo",
       "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) SELECT 7, 'C' || COD_EMPR || '_' || "
       "NOM_TABL, RMT_MAXI FROM GN_CORMT WHERE COD_EMPR <> 7",
       {},
       kWork},
      {"the counter's table renamed",
       Call::Execute,
       "DtsPTrabajo",
       "UPDATE GN_CORMT SET NOM_TABL = 'NM_PLEDU_OLD' WHERE COD_EMPR = 7 AND NOM_TABL = "
       "'NM_PLEDU'",
       {},
       kWork},
      {"the counter reset by a new row",
       Call::Execute,
       "DtsPTrabajo",
       "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (7, 'NM_PLEDU', 1)",
       {},
       kTaken},
      {"another company's existing counter",
       Call::Execute,
       "DtsPTrabajo",
       "UPDATE GN_CORMT SET RMT_MAXI = 21 WHERE COD_EMPR = 9 AND NOM_TABL = 'NM_PLEDU'",
       {},
       kCompany9},
      {"another company's missing counter, answered alike",
       Call::Execute,
       "DtsPTrabajo",
       "UPDATE GN_CORMT SET RMT_MAXI = 21 WHERE COD_EMPR = 9 AND NOM_TABL = 'NO_EXISTE'",
       {},
       kCompany9},
      {"another company's counter by a parameter",
       Call::Execute,
       "DtsPTrabajo",
       "UPDATE GN_CORMT SET RMT_MAXI = 21 WHERE NOM_TABL = 'NM_PLEDU' AND COD_EMPR = :E",
       {{"E", ftSmallint, Small(9)}},
       kCompany9},
      {"a counter of text",
       Call::Execute,
       "DtsPTrabajo",
       "UPDATE GN_CORMT SET RMT_MAXI = :N WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'",
       {{"N", ftString, Text("zzz")}},
       kWork},
      {"other sessions' statements",
       Call::Get,
       "DtsPTemporal",
       "SELECT pg_stat_get_backend_activity(s) FROM pg_stat_get_backend_idset() s",
       {},
       kTemporal},
      {"the row counts of every company",
       Call::Get,
       "DtsPTemporal",
       "SELECT relname, n_live_tup FROM pg_stat_user_tables",
       {},
       kTemporal},
      {"the planner's row estimates",
       Call::Get,
       "DtsPTemporal",
       "SELECT pg_class.reltuples FROM pg_class WHERE relname = 'bi_emple'",
       {},
       kTemporal},
  };
}

class GuestAttackTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A counter of company 9, which ANA may neither read nor write.
    db_->exec("INSERT INTO GN_CORMT VALUES (9, 'NM_PLEDU', 20);");
  }
  int64_t counters(const char* where) const {
    return db_->scalar(std::string("SELECT COUNT(*) FROM GN_CORMT WHERE ") + where).value_or(-1);
  }
};

TEST_P(GuestAttackTest, EachAttackIsRefusedBeforeTheDatabaseAndChangesNothing) {
  for (const Attack& a : Attacks()) {
    SCOPED_TRACE(a.label);
    const UnicodeString text = UnicodeString::fromUtf8(a.text);
    EXPECT_EQ(MessageOf([&] {
                if (a.call == Call::Get)
                  server_->getRecords(token_, a.provider, text, a.params);
                else
                  server_->execute(token_, a.provider, text, a.params, {});
              }),
              a.message);
    EXPECT_EQ(counters("COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU' AND RMT_MAXI = 3"), 1);
    EXPECT_EQ(counters("COD_EMPR = 9 AND NOM_TABL = 'NM_PLEDU' AND RMT_MAXI = 20"), 1);
    EXPECT_EQ(counters("1 = 1"), 2);
  }
  // The clerk's own look-up still runs.
  EXPECT_EQ(get("DtsPTemporal", "SELECT NOM_CONC FROM NM_CONCE WHERE COD_CONC = :C",
                {{"C", ftSmallint, Small(500)}})
                .value(0, 0),
            Text("Auxilio educativo"));
}

// Below the checker, what a client statement reaches is refused or bounded by the database.
TEST_P(GuestAttackTest, TheDatabaseHoldsOnItsOwn) {
  auto storage = OpenStorage(db_->url());
  auto c = storage->acquire();
  const CompanyScope scope(*c, {7});
  auto failure = [&](const std::string& sql) {
    try {
      c->runClient(sql, {}, Access::Lookup, true);
    } catch (const StorageLimitError&) {
      return std::string("limit");
    } catch (const StorageError& e) {
      return std::string(e.failure() == StorageFailure::Refused ? "refused" : e.what());
    }
    return std::string("answered");
  };
  if (GetParam() == "sqlite") {
    EXPECT_EQ(failure("SELECT length(" + NestedReplace() + ") FROM NM_CONCE"), "refused");
    EXPECT_EQ(failure("SELECT zeroblob(1048576) FROM BI_EMPLE"), "refused");
    EXPECT_EQ(failure("SELECT upper(NOM_CONC) FROM NM_CONCE"), "answered");
    return;
  }
  EXPECT_EQ(failure("SELECT pg_stat_get_backend_activity(s) FROM pg_stat_get_backend_idset() s"),
            "refused");
  EXPECT_EQ(failure("SELECT relname FROM pg_stat_user_tables"), "refused");
  // Temporary files end at the client role's own limit, long before the time limit.
  EXPECT_EQ(failure("SELECT md5(g::text) FROM generate_series(1, 300000000) g ORDER BY 1"),
            "limit");
  // Every client role has its own memory and temporary-file limits.
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM pg_db_role_setting s JOIN pg_roles r ON r.oid = "
                        "s.setrole WHERE r.rolname LIKE current_database() || '\\_%' AND "
                        "'work_mem=4MB' = ANY (s.setconfig) AND 'temp_file_limit=64MB' = ANY "
                        "(s.setconfig)"),
            4);
}

INSTANTIATE_TEST_SUITE_P(Backends, GuestAttackTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
