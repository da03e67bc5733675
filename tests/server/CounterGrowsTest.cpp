// The plan counter only grows: a client write that lowers it, replaces its row, upserts it
// lower or deletes it is refused, through the server and directly on the storage layer,
// and the counter keeps its value. On both back-ends.

#include <optional>

#include "server/ServerErrors.h"
#include "server/storage/Storage.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

// Checks through two routes that no client statement can lower, replace or delete a counter. The
// first two tests go through the server's execute, where each refusal has an exact message, and
// the third calls runClient on a storage connection, where a StorageError is enough. The fixture
// reads the values back through its own db_ handle, so the outcome does not depend on what the
// route under test reports.
constexpr const char* kTaken =
    "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";
constexpr const char* kNotAllowed = "Sentencia no permitida para el proveedor DtsPTrabajo";
// Expected on PostgreSQL for the OR REPLACE forms, which are SQLite syntax.
constexpr const char* kNotValid = "Sentencia no válida para el proveedor DtsPTrabajo";

class CounterGrowsTest : public ServerTest {
 protected:
  // The UPDATE has to come before the INSERT: it sets every row of company 7, so in the other
  // order NM_CONTR would start at 99999 instead of 5. The two different values let a test tell
  // which row was touched.
  void SetUp() override {
    ServerTest::SetUp();
    db_->exec(
        "UPDATE GN_CORMT SET RMT_MAXI = 99999 WHERE COD_EMPR = 7;\n"
        "INSERT INTO GN_CORMT VALUES (7, 'NM_CONTR', 5);");
  }
  // Returns an optional because an empty one compares unequal to any number, so a missing value
  // fails the expectation like a wrong one.
  std::optional<int64_t> counter(const char* table = "NM_PLEDU") const {
    return db_->scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7 AND NOM_TABL = '" +
                       std::string(table) + "'");
  }
  bool sqlite() const { return GetParam() == "sqlite"; }
};

TEST_P(CounterGrowsTest, AClientWriteNeverLowersOrRemovesTheCounter) {
  const struct {
    const char* label;
    const char* sql;
    const char* sqliteMessage;
    const char* pgMessage;
  } cases[] = {
      {"a lowering update",
       "UPDATE GN_CORMT SET RMT_MAXI = 1 WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'", kTaken,
       kTaken},
      {"insert or replace", "INSERT OR REPLACE INTO GN_CORMT VALUES (7, 'NM_PLEDU', 1)",
       kNotAllowed, kNotAllowed},
      {"replace into",
       "REPLACE INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (7, 'NM_PLEDU', 1)",
       kNotAllowed, kNotAllowed},
      {"replace with a comment before its table",
       "INSERT OR/**/REPLACE/* x */INTO GN_CORMT VALUES (7, 'NM_PLEDU', 1)", kNotAllowed,
       kNotAllowed},
      {"an update that replaces the row it collides with",
       "UPDATE OR REPLACE GN_CORMT SET NOM_TABL = 'NM_PLEDU', RMT_MAXI = 6"
       " WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_CONTR'",
       kNotAllowed, kNotAllowed},
      {"an upsert that lowers",
       "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (7, 'NM_PLEDU', 1)"
       " ON CONFLICT (COD_EMPR, NOM_TABL) DO UPDATE SET RMT_MAXI = 1",
       kNotAllowed, kNotAllowed},
      {"a delete", "DELETE FROM GN_CORMT WHERE COD_EMPR = 7", kNotAllowed, kNotAllowed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MessageOf([&] {
                server_->execute(token_, "DtsPTrabajo", UnicodeString::fromUtf8(c.sql), {}, {});
              }),
              sqlite() ? c.sqliteMessage : c.pgMessage);
    EXPECT_EQ(counter(), 99999);
    EXPECT_EQ(counter("NM_CONTR"), 5);
  }
}

// The server's checker lets through no such statement; the storage layer, on its own, still
// tells quoted words from the clause.
TEST_P(CounterGrowsTest, QuotedWordsAreNoReplacement) {
  auto storage = OpenStorage(db_->url());
  auto c = storage->acquire();
  const CompanyScope scope(*c, {7});
  EXPECT_EQ(c->runClient("UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 1 WHERE COD_EMPR = 7"
                         " AND NOM_TABL = 'NM_PLEDU' AND 'x OR REPLACE' <> 'OR REPLACE'",
                         {}, Access::Counter, false)
                .changes,
            1);
  EXPECT_EQ(counter(), 100000);
}

TEST_P(CounterGrowsTest, TheStorageLayerRefusesOnItsOwn) {
  auto storage = OpenStorage(db_->url());
  auto c = storage->acquire();
  const CompanyScope scope(*c, {7});
  const struct {
    const char* label;
    const char* sql;
    // Passed to runClient as its query argument: true for the case that starts with a SELECT,
    // false for the writes.
    bool query;
  } cases[] = {
      {"a second statement after a write",
       "UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 1 WHERE COD_EMPR = 7; DELETE FROM GN_CORMT",
       false},
      {"a second statement after a read", "SELECT RMT_MAXI FROM GN_CORMT; DELETE FROM GN_CORMT",
       true},
      {"a delete", "DELETE FROM GN_CORMT", false},
      {"a replacing insert", "INSERT OR REPLACE INTO GN_CORMT VALUES (7, 'NM_PLEDU', 1)", false},
      {"replace into", "REPLACE INTO GN_CORMT VALUES (7, 'NM_PLEDU', 1)", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    EXPECT_THROW(c->runClient(k.sql, {}, Access::Counter, k.query), StorageError);
    // Still 99999 after the first case also shows that the UPDATE before the semicolon was not
    // kept; it would have left 100000.
    EXPECT_EQ(counter(), 99999);
    // Two rows are the NM_PLEDU one and the NM_CONTR one added in SetUp. The count catches a lost
    // NM_CONTR row, which the counter check above does not look at.
    EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM GN_CORMT"), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CounterGrowsTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
