/*
 * Builds the demo database and fills one company with a long list of generated rows through a
 * single SQL statement. The constructor counts the rows afterwards, so an object that exists holds
 * the full list, and keeps the total for later checks.
 */
#include "bench/valuelist/ThirdPartyDatabase.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "server/DatabaseAdmin.h"

using zuvararu::InitializeDatabase;

namespace {

constexpr const char* kSqlitePrefix = "sqlite:";
// Above the demo codes (101 to 2,020).
constexpr int kFirstCode = 100001;

// The counter i runs from 0 to 4999, giving codes 100001 to 105000. Integer division picks the
// initial: i = 192 gives 4992 / 5000 = 0, an A; i = 193 gives 5018 / 5000 = 1, a B; i = 4999 gives
// 25, a Z.
std::string AddedThirdPartiesScript() {
  const std::string count = std::to_string(ThirdPartyDatabase::kAdded);
  return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + count +
         " - 1) INSERT INTO GN_TERCE (COD_EMPR, COD_TERC, NOM_TERC, APE_TERC) SELECT " +
         std::to_string(ThirdPartyDatabase::kCompany) + ", " + std::to_string(kFirstCode) +
         " + i, char(65 + i * 26 / " + count +
         ") || 'amírez Tercero ' || i, 'Apellido ' || (i % 97) FROM n;";
}

}  // namespace

ThirdPartyDatabase::ThirdPartyDatabase() : db_("sqlite") {
  setenv("YANUVA_DEMO_PASSWORD", kPassword, 1);
  InitializeDatabase(db_.url(), true);
  db_.exec(AddedThirdPartiesScript());
  const std::string company = std::to_string(kCompany);
  const auto added = db_.scalar("SELECT COUNT(*) FROM GN_TERCE WHERE COD_EMPR = " + company +
                                " AND COD_TERC >= " + std::to_string(kFirstCode));
  // An empty result also differs from kAdded, so it raises too.
  if (added != kAdded)
    throw std::runtime_error("company " + company + " did not get " + std::to_string(kAdded) +
                             " third parties");
  rows_ = static_cast<int>(
      db_.scalar("SELECT COUNT(*) FROM GN_TERCE WHERE COD_EMPR = " + company).value_or(0));
}

// Cuts off the scheme by length alone, so the URL must begin with kSqlitePrefix.
std::string ThirdPartyDatabase::path() const {
  return db_.url().substr(std::strlen(kSqlitePrefix));
}
