/*
 * Prepares the demo file in two stages, the demo data first and then a script that multiplies the
 * plans of the scrolling company, and counts the result before the object can be used.
 */
#include "bench/window/WindowDatabase.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "server/DatabaseAdmin.h"

using zuvararu::InitializeDatabase;

namespace {

constexpr const char* kSqlitePrefix = "sqlite:";

// Company 7's demo plans, renumbered 1 to 1,000 and repeated in their order.
std::string ScrollPlansScript() {
  const std::string company = std::to_string(WindowDatabase::kScrollCompany);
  const std::string count = std::to_string(WindowDatabase::kScrollPlans);
  // The seed plans are copied aside and numbered from 1 before the originals are deleted, since
  // the copies are numbered from 1 again. With three seeds, i = 1 to 4 pick K = 1, 2, 3, 1. With
  // none, the modulo by zero is NULL in SQLite, the join matches nothing and the constructor's
  // count raises.
  return "CREATE TEMP TABLE SEED AS SELECT *, ROW_NUMBER() OVER (ORDER BY RMT_PLED) AS K "
         "FROM NM_PLEDU WHERE COD_EMPR = " +
         company + ";\nDELETE FROM NM_PLEDU WHERE COD_EMPR = " + company +
         ";\nWITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + count +
         ") INSERT INTO NM_PLEDU (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, RMT_PLED, COD_EMPL, "
         "NRO_CONT, COD_BENE, COD_CONC, VAL_PLAN, FEC_PAGO, COD_TERC, IND_OPER, NUM_CUOT) "
         "SELECT p.ACT_USUA, p.ACT_HORA, p.ACT_ESTA, p.COD_EMPR, n.i, p.COD_EMPL, p.NRO_CONT, "
         "p.COD_BENE, p.COD_CONC, p.VAL_PLAN, p.FEC_PAGO, p.COD_TERC, p.IND_OPER, p.NUM_CUOT "
         "FROM n JOIN SEED p ON p.K = 1 + (n.i - 1) % (SELECT COUNT(*) FROM SEED);\n"
         "DROP TABLE SEED;";
}

}  // namespace

WindowDatabase::WindowDatabase() : db_("sqlite") {
  // Set before InitializeDatabase() runs; the last argument replaces a value already in the
  // environment.
  setenv("YANUVA_DEMO_PASSWORD", kPassword, 1);
  InitializeDatabase(db_.url(), true);
  db_.exec(ScrollPlansScript());
  const auto stored = db_.scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = " +
                                 std::to_string(kScrollCompany));
  if (stored != kScrollPlans)
    throw std::runtime_error("company " + std::to_string(kScrollCompany) + " did not get " +
                             std::to_string(kScrollPlans) + " plans");
}

// "sqlite:/tmp/a.db" gives "/tmp/a.db"; the prefix is cut by its length without being compared, so
// the URL must begin with it.
std::string WindowDatabase::path() const { return url().substr(std::strlen(kSqlitePrefix)); }
