// Many workstations posting new plans for one company at once, each a process of its own
// with its own session over the network, on SQLite and on PostgreSQL: every plan a clerk
// was told of is stored under a number no other plan has, the counter ends at the highest
// number, and no clerk meets the collision message. A server stopped in the middle of the
// stream loses no acknowledged plan and stores none twice. On PostgreSQL, the same holds
// for workstations spread over two servers of one database.

#include <signal.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "tests/data/PostingFixture.h"

namespace {

// How many plans a server stored for a workstation, by its request log.
int PlansPostedThrough(const ServeProcess& server) {
  const std::string log = server.log();
  const std::string line = "api llamada=applyChange destino=DtsPNmPledu ";
  int posted = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
    const size_t end = log.find('\n', at);
    if (log.substr(at, end - at).find(" resultado=ok") != std::string::npos) ++posted;
  }
  return posted;
}

using ConcurrentPosting = PostingFixture;

TEST_P(ConcurrentPosting, SixteenWorkstationsGetNumbersOfTheirOwnWithoutSeeingACollision) {
  constexpr int kPosters = 16, kPlans = 8;
  PosterFleet fleet(kPosters, address_, kCompany, kPlans);
  ASSERT_TRUE(fleet.ready()) << fleet.early();
  fleet.go();
  expectEveryPlanNumberedOnce(fleet.wait(), kPlans);
}

TEST_P(ConcurrentPosting, SixteenWorkstationsOverTwoServersGetNumbersOfTheirOwnWithoutACollision) {
  if (GetParam() != "postgresql") GTEST_SKIP() << "servers share a PostgreSQL database";
  const std::unique_ptr<ServeProcess> second = serve("-second");
  const int port = second->waitForPort();
  ASSERT_NE(port, 0) << second->log();
  constexpr int kPosters = 16, kPlans = 8;
  PosterFleet fleet(kPosters,
                    std::vector<std::string>{address_, "127.0.0.1:" + std::to_string(port)},
                    kCompany, kPlans);
  ASSERT_TRUE(fleet.ready()) << fleet.early();
  fleet.go();
  expectEveryPlanNumberedOnce(fleet.wait(), kPlans);
  // Half of the plans went through each server. A request's log line is written once its
  // answer has gone, so each server is stopped before its log is read.
  for (ServeProcess* server : {server_.get(), second.get()}) {
    server->signal(SIGTERM);
    EXPECT_EQ(server->wait(), 0) << server->log();
    EXPECT_EQ(PlansPostedThrough(*server), kPosters / 2 * kPlans) << server->log();
  }
}

TEST_P(ConcurrentPosting, AServerStoppedMidStreamLosesNoAcknowledgedPlanAndStoresNoneTwice) {
  PosterFleet fleet(4, address_, kCompany, 400);
  ASSERT_TRUE(fleet.ready()) << fleet.early();
  fleet.go();
  // Stop the server once the stream is well under way.
  for (int i = 0;
       i < 3000 && scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7") < kDemoPlans + 20;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  server_->signal(SIGKILL);
  server_->wait();
  const std::vector<PosterReport> reports = fleet.wait();

  std::map<long, int> numberOf, copiesOf;
  readStored(numberOf, copiesOf);
  size_t acknowledged = 0;
  for (const PosterReport& report : reports) {
    EXPECT_FALSE(report.done);
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.error, "Se perdió la conexión con el servidor de aplicaciones");
    for (const PosterReport::Posted& posted : report.posted) {
      ASSERT_EQ(numberOf.count(posted.amount), 1u) << "acknowledged plan " << posted.amount;
      EXPECT_EQ(numberOf[posted.amount], posted.number);
    }
    acknowledged += report.posted.size();
  }
  EXPECT_GE(acknowledged, 1u);
  EXPECT_LE(numberOf.size(), acknowledged + reports.size());
  for (const auto& [marker, copies] : copiesOf) EXPECT_EQ(copies, 1) << "plan " << marker;
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentPosting, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
