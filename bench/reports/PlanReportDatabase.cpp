/*
 * Builds the demo database and fills one company up to a fixed number of plans by copying its demo
 * plans. The constructor initializes the database, checks the numbering that the copy script
 * relies on, runs the script and counts the result, so a finished object has the full number.
 */
#include "bench/reports/PlanReportDatabase.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "server/DatabaseAdmin.h"

using zuvararu::InitializeDatabase;

namespace {

constexpr const char* kSqlitePrefix = "sqlite:";

// Copies the company's demo plans in turn under the numbers after the highest.
std::string CopiedPlansScript(int demoPlans) {
  // With 3 demo plans, i runs from 0 to 9996: i = 0 copies the first plan as number 4, i = 3
  // copies it again as 7, and the last copy is number 10000.
  const std::string company = std::to_string(PlanReportDatabase::kCompany);
  const std::string added = std::to_string(PlanReportDatabase::kPlans - demoPlans);
  const std::string demo = std::to_string(demoPlans);
  return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + added +
         " - 1), p AS (SELECT *, ROW_NUMBER() OVER (ORDER BY RMT_PLED) - 1 AS k FROM NM_PLEDU"
         " WHERE COD_EMPR = " +
         company +
         ") INSERT INTO NM_PLEDU (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, RMT_PLED, COD_EMPL,"
         " NRO_CONT, COD_BENE, COD_CONC, VAL_PLAN, FEC_PAGO, COD_TERC, IND_OPER, NUM_CUOT)"
         " SELECT p.ACT_USUA, p.ACT_HORA, p.ACT_ESTA, p.COD_EMPR, " +
         demo +
         " + 1 + n.i, p.COD_EMPL, p.NRO_CONT, p.COD_BENE, p.COD_CONC, p.VAL_PLAN, p.FEC_PAGO,"
         " p.COD_TERC, p.IND_OPER, p.NUM_CUOT FROM n JOIN p ON p.k = n.i % " +
         demo + ";";
}

}  // namespace

PlanReportDatabase::PlanReportDatabase() : db_("sqlite") {
  setenv("YANUVA_DEMO_PASSWORD", kPassword, 1);
  InitializeDatabase(db_.url(), true);
  const std::string where = " FROM NM_PLEDU WHERE COD_EMPR = " + std::to_string(kCompany);
  const auto demo = db_.scalar("SELECT COUNT(*)" + where);
  const auto highest = db_.scalar("SELECT MAX(RMT_PLED)" + where);
  // When the highest number equals the count, distinct positive numbers have no gaps, so the
  // copies can start at count + 1 without a clash.
  if (!demo || *demo == 0 || highest != demo)
    throw std::runtime_error("the demo plans are not numbered 1 to their count");
  db_.exec(CopiedPlansScript(static_cast<int>(*demo)));
  if (db_.scalar("SELECT COUNT(*)" + where) != kPlans)
    throw std::runtime_error("company 1 did not get " + std::to_string(kPlans) + " plans");
}

std::string PlanReportDatabase::path() const {
  return db_.url().substr(std::strlen(kSqlitePrefix));
}
