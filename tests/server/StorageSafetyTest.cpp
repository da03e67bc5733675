// What the storage layer keeps to itself: the company guard's function is the database's
// own (no client statement may call it), commits are durable (SQLite in WAL mode with
// synchronous=FULL; PostgreSQL's synchronous_commit left on), and values come back as
// they are stored. On both back-ends.

#include "server/DatabaseAdmin.h"
#include "server/storage/Storage.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

class StorageSafetyTest : public ServerTest {};

TEST_P(StorageSafetyTest, NoClientStatementCallsTheCompanyGuard) {
  const bool sqlite = GetParam() == "sqlite";
  const std::string read = sqlite ? "SELECT zr_require_company(9) AS X FROM NM_CONCE"
                                  : "SELECT ZR_EMPRESA_PERMITIDA() AS X FROM NM_CONCE";
  EXPECT_EQ(MessageOf([&] { get("DtsPTemporal", read); }),
            "Sentencia no permitida para el proveedor DtsPTemporal");
  const std::string write =
      sqlite
          ? "UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 1 WHERE zr_require_company(7) = 1"
          : "UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 1 WHERE ZR_EMPRESA_PERMITIDA() IS NOT NULL";
  EXPECT_EQ(MessageOf([&] {
              server_->execute(token_, "DtsPTrabajo", UnicodeString::fromUtf8(write), {}, {});
            }),
            "Sentencia no permitida para el proveedor DtsPTrabajo");
  EXPECT_EQ(db_->scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7"), 3);
}

TEST_P(StorageSafetyTest, CommitsAreDurable) {
  auto storage = OpenStorage(db_->url());
  auto c = storage->acquire();
  if (GetParam() == "sqlite") {
    EXPECT_EQ(c->run("PRAGMA journal_mode", {}).rows.at(0).at(0), SqlValue(std::string("wal")));
    EXPECT_EQ(c->run("PRAGMA synchronous", {}).rows.at(0).at(0), SqlValue(int64_t{2}));  // FULL
    return;
  }
  const std::string show = "SELECT current_setting('synchronous_commit') AS S FROM NM_CONCE";
  EXPECT_EQ(c->run(show, {}).rows.at(0).at(0), SqlValue(std::string("on")));
  const CompanyScope scope(*c, {7, 8, 9});
  EXPECT_EQ(c->runClient(show, {}, Access::Lookup, true).rows.at(0).at(0),
            SqlValue(std::string("on")));
  EXPECT_EQ(c->runClient("UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI WHERE 1 = 0", {}, Access::Counter,
                         false)
                .changes,
            0);
}

// What the database holds comes back as it is, kind and bytes, empty texts and blobs, zeros
// and bytes past ASCII included.
TEST_P(StorageSafetyTest, EveryKindOfValueIsReadAsItIsStored) {
  auto storage = OpenStorage(db_->url());
  auto c = storage->acquire();
  const bool sqlite = GetParam() == "sqlite";
  const std::string read =
      sqlite ? "SELECT NULL, 42, -7, 1.5, 'texto', '', 'ñandú', X'00FF', X'', zeroblob(3)"
             : "SELECT NULL, 42, -7, 1.5::float8, 'texto', '', 'ñandú', '\\x00ff'::bytea, "
               "''::bytea, '\\x000000'::bytea";
  const std::vector<SqlValue> expected = {std::monostate{},
                                          int64_t{42},
                                          int64_t{-7},
                                          1.5,
                                          std::string("texto"),
                                          std::string(),
                                          std::string("ñandú"),
                                          SqlBlob{std::string("\x00\xFF", 2)},
                                          SqlBlob{},
                                          SqlBlob{std::string(3, '\0')}};
  const SqlResult result = c->run(read, {});
  ASSERT_EQ(result.rows.size(), 1u);
  ASSERT_EQ(result.rows[0].size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(result.rows[0][i], expected[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageSafetyTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
