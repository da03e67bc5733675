#pragma once
// PostingFixture: a fresh demo database on the back-end the test is run for ("sqlite" or
// "postgresql") and a `serve` process on it, for the tests in which many workstations post
// plans for company 7 at once, and what those tests read back from NM_PLEDU.
// Thread rule: the test's thread.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "server/DatabaseAdmin.h"
#include "server/storage/Storage.h"
#include "tests/data/PosterFleet.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/TestDatabase.h"

class PostingFixture : public ::testing::TestWithParam<std::string> {
 protected:
  static constexpr int kCompany = 7;      // plans 1 to 330 and no counter row yet
  static constexpr int kDemoPlans = 330;  // numbers the demo data used

  void SetUp() override {
    db_ = std::make_unique<TestDatabase>(GetParam());
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    zuvararu::InitializeDatabase(db_->url(), true);
    LetTheServerQueueEveryFleetSignOn();
    server_ = serve("");
    const int port = server_->waitForPort();
    ASSERT_NE(port, 0) << server_->log();
    address_ = "127.0.0.1:" + std::to_string(port);
  }

  // A serve process on the test's database; `name` tells its log from the others'.
  std::unique_ptr<ServeProcess> serve(const std::string& name) const {
    return std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0",
                                 "--threads", "16"},
        ::testing::TempDir() + "posting-serve-" + std::to_string(getpid()) + name + ".log");
  }

  // Every workstation posted all of its plans without an error, each stored once under
  // the number it was told of, no two under one number, above the demo's numbers, and the
  // counter ends at the highest.
  void expectEveryPlanNumberedOnce(const std::vector<PosterReport>& reports, int plans) {
    std::map<long, int> numberOf, copiesOf;
    readStored(numberOf, copiesOf);
    std::set<int> numbers;
    int retries = 0, reposts = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
      SCOPED_TRACE("workstation " + std::to_string(i + 1));
      const PosterReport& report = reports[i];
      EXPECT_EQ(report.error, "");
      EXPECT_TRUE(report.done);
      EXPECT_EQ(report.posted.size(), static_cast<size_t>(plans));
      for (const PosterReport::Posted& posted : report.posted) {
        ASSERT_EQ(numberOf.count(posted.amount), 1u) << "plan " << posted.amount << " was lost";
        EXPECT_EQ(numberOf[posted.amount], posted.number);
        EXPECT_TRUE(numbers.insert(posted.number).second) << "number " << posted.number;
        retries += posted.retries;
        reposts += posted.reposts;
      }
    }
    EXPECT_EQ(numberOf.size(), reports.size() * static_cast<size_t>(plans));
    for (const auto& [marker, copies] : copiesOf) EXPECT_EQ(copies, 1) << "plan " << marker;
    ASSERT_FALSE(numbers.empty());
    EXPECT_GT(*numbers.begin(), kDemoPlans);
    EXPECT_EQ(scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7"),
              scalar("SELECT MAX(RMT_PLED) FROM NM_PLEDU WHERE COD_EMPR = 7"));
    RecordProperty("numbering_retries", retries);
    RecordProperty("clerk_reposts", reposts);
  }

  // VAL_PLAN (the plan's marker) -> RMT_PLED of every new plan stored, and how many times
  // each marker is stored.
  void readStored(std::map<long, int>& numberOf, std::map<long, int>& copiesOf) const {
    auto storage = zuvararu::OpenStorage(db_->url());
    auto c = storage->acquire();
    const zuvararu::SqlResult r = c->run(
        "SELECT RMT_PLED, VAL_PLAN FROM NM_PLEDU WHERE COD_EMPR = 7 AND "
        "RMT_PLED > 330",
        {});
    for (const auto& row : r.rows) {
      const long marker = static_cast<long>(std::get<double>(row.at(1)));
      numberOf[marker] = static_cast<int>(std::get<int64_t>(row.at(0)));
      ++copiesOf[marker];
    }
  }

  int64_t scalar(const std::string& sql) const { return db_->scalar(sql).value_or(-1); }

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ServeProcess> server_;
  std::string address_;
};
