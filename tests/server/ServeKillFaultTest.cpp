// A serve process killed with SIGKILL in the middle of a burst of plans posted by several
// workstations, on SQLite and on PostgreSQL: every plan a workstation was told of is
// stored under the number it was told, none is stored twice, nothing is half-applied (the
// counter is never behind the plans and every plan has exactly its history row), each
// workstation is told that the server is gone, and a new serve process on the same
// database takes posts again.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "server/DatabaseAdmin.h"
#include "server/storage/Storage.h"
#include "tests/data/PosterFleet.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu {

namespace {

constexpr int kCompany = 7;      // the demo data's plans 1 to 330, and no counter row yet
constexpr int kDemoPlans = 330;  // numbers the demo data used
constexpr const char* kServerGone = "Se perdió la conexión con el servidor de aplicaciones";

class ServeKillFaultTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    db_ = std::make_unique<TestDatabase>(GetParam());
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    InitializeDatabase(db_->url(), true);
  }

  // Starts a serve process on the database; its address, or empty when it did not start.
  std::string serve(const char* name) {
    server_ = std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0",
                                 "--threads", "8"},
        ::testing::TempDir() + "kill-" + name + "-" + std::to_string(getpid()) + ".log");
    const int port = server_->waitForPort();
    return port == 0 ? "" : "127.0.0.1:" + std::to_string(port);
  }

  int64_t scalar(const std::string& sql) const { return db_->scalar(sql).value_or(-1); }

  int64_t newPlans() const {
    return scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED > 330");
  }

  // VAL_PLAN (the workstation's marker) -> the number of each new plan stored, and how
  // many times each marker is stored.
  void readStored(std::map<long, int>& numberOf, std::map<long, int>& copiesOf) const {
    auto storage = OpenStorage(db_->url());
    auto c = storage->acquire();
    for (const auto& row :
         c->run("SELECT RMT_PLED, VAL_PLAN FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED > 330", {})
             .rows) {
      const long marker = static_cast<long>(std::get<double>(row.at(1)));
      numberOf[marker] = static_cast<int>(std::get<int64_t>(row.at(0)));
      ++copiesOf[marker];
    }
  }

  // The counter is never behind the plans, and every new plan has exactly its one history
  // row and no history row names a plan that is not there.
  void expectNothingHalfApplied() const {
    EXPECT_GE(scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'"),
              scalar("SELECT MAX(RMT_PLED) FROM NM_PLEDU WHERE COD_EMPR = 7"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NM_PLEDU P WHERE P.COD_EMPR = 7 AND P.RMT_PLED > 330"
                     " AND (SELECT COUNT(*) FROM ZR_CHANGE_LOG L WHERE L.TABLE_NAME = 'NM_PLEDU'"
                     " AND L.COD_EMPR = 7 AND L.CHANGE_KIND = 'A' AND"
                     " L.RECORD_KEY = CAST(P.RMT_PLED AS VARCHAR(20))) <> 1"),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_CHANGE_LOG WHERE TABLE_NAME = 'NM_PLEDU' AND"
                     " COD_EMPR = 7 AND CHANGE_KIND = 'A'"),
              newPlans());
  }

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ServeProcess> server_;
};

TEST_P(ServeKillFaultTest, AKilledServerLosesNoAcknowledgedPlanAndANewOneTakesPosts) {
  const std::string address = serve("first");
  ASSERT_FALSE(address.empty()) << server_->log();
  PosterFleet fleet(4, address, kCompany, 400);
  ASSERT_TRUE(fleet.ready()) << fleet.early();
  fleet.go();
  // Kill the server once the burst is well under way.
  for (int i = 0; i < 3000 && newPlans() < 20; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server_->signal(SIGKILL);
  EXPECT_EQ(server_->wait(), 128 + SIGKILL);
  const std::vector<PosterReport> reports = fleet.wait();

  std::map<long, int> numberOf, copiesOf;
  readStored(numberOf, copiesOf);
  size_t acknowledged = 0;
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE("workstation " + std::to_string(i + 1));
    EXPECT_FALSE(reports[i].done);
    EXPECT_EQ(reports[i].error, kServerGone);
    for (const PosterReport::Posted& posted : reports[i].posted) {
      ASSERT_EQ(numberOf.count(posted.amount), 1u) << "acknowledged plan " << posted.amount;
      EXPECT_EQ(numberOf[posted.amount], posted.number);
    }
    acknowledged += reports[i].posted.size();
  }
  EXPECT_GE(acknowledged, 1u);
  // At most the one plan each workstation had in flight is stored unacknowledged.
  EXPECT_LE(numberOf.size(), acknowledged + reports.size());
  for (const auto& [marker, copies] : copiesOf) EXPECT_EQ(copies, 1) << "plan " << marker;
  expectNothingHalfApplied();

  // A new server on the same database numbers on from what was stored.
  const int64_t highest = scalar("SELECT MAX(RMT_PLED) FROM NM_PLEDU WHERE COD_EMPR = 7");
  const std::string again = serve("second");
  ASSERT_FALSE(again.empty()) << server_->log();
  PosterFleet after(2, again, kCompany, 5);
  ASSERT_TRUE(after.ready()) << after.early();
  after.go();
  for (const PosterReport& report : after.wait()) {
    EXPECT_EQ(report.error, "");
    EXPECT_TRUE(report.done);
    EXPECT_EQ(report.posted.size(), 5u);
    for (const PosterReport::Posted& posted : report.posted) EXPECT_GT(posted.number, highest);
  }
  EXPECT_EQ(newPlans(), static_cast<int64_t>(numberOf.size()) + 10);
  expectNothingHalfApplied();
}

INSTANTIATE_TEST_SUITE_P(Backends, ServeKillFaultTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace

}  // namespace zuvararu
