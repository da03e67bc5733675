// Sixteen workstations posting plans through a network that loses answers after the server
// has stored the change, on SQLite and on PostgreSQL. An answer lost on a connection that
// carried earlier requests makes libcurl send the request again by itself; an answer lost
// with the connection gone leaves the clerk a lost connection, and he posts again on the
// same record. Answers held for a while and requests cut in the middle are mixed in.
// Every plan typed is stored once, under the number the clerk was told, nothing is stored
// half, and the counter ends at the highest number. An edit, a delete or a note whose
// answer was lost is applied once, and no clerk is shown a refusal of a change that was
// done.

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/remote/http/HttpClientOptions.h"
#include "tests/data/PostingFixture.h"
#include "tests/support/LossyProxy.h"

namespace {

constexpr auto kHold = std::chrono::milliseconds(15);
constexpr int kWorkstations = 16;
// How many times a clerk posts again on a lost connection before he gives up.
constexpr const char* kClerkPatience = "10";
// Connections refused after an answer lost with the connection gone: for a moment (the
// client's next try gets through), or longer than the client's own tries last, so that the
// clerk is told and posts again.
constexpr int kMoment = 1;
const int kLong = yanuva::transport::HttpClientOptions{}.tries + 1;

// What a workstation's network did: lost an answer on a connection that had carried
// other requests (so libcurl sent it again by itself), lost one with the connection
// gone (the next connection refused), closed a connection before the server answered,
// cut a request, held an answer.
struct Caused {
  bool lostOnReused = false;
  bool lostAndRefused = false;
  bool closedEarly = false;
  bool cut = false;
  bool held = false;
};

// What the network does to one workstation's requests, and what that must have caused.
struct Network {
  const char* name;
  std::vector<ProxyRule> rules;
  Caused proves;
  bool clerkPostsAgain = false;  // the clerk is told of a lost connection at least once
};

// Change requests no other rule picked have their answers held.
const ProxyRule kHoldTheRest{"", 1, 1, ProxyFault::kDelayAnswer, kHold, 0};

const std::vector<Network>& PostingNetworks() {
  static const std::vector<Network> networks{
      {"every second plan's answer lost",
       {{"/api/v1/applyChange", 1, 2, ProxyFault::kLoseAnswer, {}, 0}, kHoldTheRest},
       {.lostOnReused = true, .held = true}},
      {"every third plan's answer lost with the connection gone",
       {{"/api/v1/applyChange", 2, 3, ProxyFault::kLoseAnswerAndRefuse, {}, kLong}, kHoldTheRest},
       {.lostAndRefused = true, .held = true},
       true},
      {"the counter's answers lost",
       {{"/api/v1/execute", 1, 3, ProxyFault::kLoseAnswer, {}, 0},
        {"/api/v1/execute", 2, 4, ProxyFault::kLoseAnswerAndRefuse, {}, kMoment},
        kHoldTheRest},
       {.lostOnReused = true, .lostAndRefused = true, .held = true}},
      {"plans and counter writes cut in the middle",
       {{"/api/v1/applyChange", 1, 3, ProxyFault::kCutRequest, {}, 0},
        {"/api/v1/execute", 2, 4, ProxyFault::kCutRequest, {}, 0},
        kHoldTheRest},
       {.cut = true, .held = true}},
      {"plans and counter writes whose connection closed before the server answered",
       {{"/api/v1/applyChange", 1, 2, ProxyFault::kCloseBeforeAnswer, {}, 0},
        {"/api/v1/execute", 2, 3, ProxyFault::kCloseBeforeAnswer, {}, 0},
        kHoldTheRest},
       {.closedEarly = true, .held = true}},
  };
  return networks;
}

// For the changes after `plans` posts: the first one's answer is lost, the second's with
// the connection gone, the third's connection closes before the server answered, the
// fourth is cut and the fifth held.
std::vector<ProxyRule> ChangeNetwork(int plans) {
  const std::string path = "/api/v1/applyChange";
  return {{path, plans + 1, 0, ProxyFault::kLoseAnswer, {}, 0},
          {path, plans + 2, 0, ProxyFault::kLoseAnswerAndRefuse, {}, kLong},
          {path, plans + 3, 0, ProxyFault::kCloseBeforeAnswer, {}, 0},
          {path, plans + 4, 0, ProxyFault::kCutRequest, {}, 0},
          {path, plans + 5, 0, ProxyFault::kDelayAnswer, kHold, 0}};
}

class LostAnswerPosting : public PostingFixture {
 protected:
  // One proxy per workstation, so that each meets its own faults in its own order.
  std::vector<std::string> proxiesFor(const std::vector<std::vector<ProxyRule>>& networks) {
    std::vector<std::string> addresses;
    for (const std::vector<ProxyRule>& rules : networks) {
      proxies_.push_back(std::make_unique<LossyProxy>(address_, rules));
      addresses.push_back(proxies_.back()->address());
    }
    return addresses;
  }

  // What workstation i's network did, read from its proxy's record.
  Caused causedBy(size_t workstation) const {
    Caused caused;
    const std::vector<ProxyEvent> events = proxies_.at(workstation)->events();
    for (size_t e = 0; e < events.size(); ++e) {
      const ProxyEvent& event = events[e];
      if (event.kind == ProxyEvent::Kind::kAnswerLost && event.reused) caused.lostOnReused = true;
      if (event.kind == ProxyEvent::Kind::kAnswerLost && e + 1 < events.size() &&
          events[e + 1].kind == ProxyEvent::Kind::kRefused)
        caused.lostAndRefused = true;
      if (event.kind == ProxyEvent::Kind::kClosedBeforeAnswer) caused.closedEarly = true;
      if (event.kind == ProxyEvent::Kind::kRequestCut) caused.cut = true;
      if (event.kind == ProxyEvent::Kind::kDelayed) caused.held = true;
    }
    return caused;
  }

  // Every fault `planned` names was caused.
  static void expectCaused(const Caused& caused, const Caused& planned) {
    EXPECT_TRUE(caused.lostOnReused || !planned.lostOnReused);
    EXPECT_TRUE(caused.lostAndRefused || !planned.lostAndRefused);
    EXPECT_TRUE(caused.closedEarly || !planned.closedEarly);
    EXPECT_TRUE(caused.cut || !planned.cut);
    EXPECT_TRUE(caused.held || !planned.held);
  }

  // The history rows of kind `kind` ('A', 'M', 'B') of plan `number`.
  int64_t history(int number, char kind) const {
    return scalar(
        "SELECT COUNT(*) FROM ZR_CHANGE_LOG WHERE TABLE_NAME = 'NM_PLEDU' AND COD_EMPR = 7 AND "
        "RECORD_KEY = '" +
        std::to_string(number) + "' AND CHANGE_KIND = '" + std::string(1, kind) + "'");
  }

  // Plans of the workstations stored with a field missing or other than typed (10
  // instalments, 12 once edited).
  int64_t plansNotAsTyped() const {
    return scalar(
        "SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED > 330 AND NOT ("
        "COD_EMPL = 17000000 AND NRO_CONT = '7-1-1' AND COD_BENE = 17000000 AND COD_CONC = 500 "
        "AND FEC_PAGO IS NOT NULL AND NUM_CUOT IN (10, 12) AND COD_TERC = 0 AND ACT_USUA IS NOT "
        "NULL AND ACT_HORA IS NOT NULL AND ACT_ESTA IS NOT NULL AND IND_OPER IS NOT NULL)");
  }

  std::vector<std::unique_ptr<LossyProxy>> proxies_;
};

TEST_P(LostAnswerPosting, EveryPlanTypedIsStoredOnceUnderTheNumberTheClerkWasTold) {
  constexpr int kPlans = 6;
  std::vector<std::vector<ProxyRule>> networks;
  for (int i = 0; i < kWorkstations; ++i)
    networks.push_back(PostingNetworks()[static_cast<size_t>(i) % PostingNetworks().size()].rules);
  PosterFleet fleet(kWorkstations, proxiesFor(networks), kCompany, kPlans,
                    {{"--reposts", kClerkPatience}});
  ASSERT_TRUE(fleet.ready()) << fleet.early();
  fleet.go();
  const std::vector<PosterReport> reports = fleet.wait();

  expectEveryPlanNumberedOnce(reports, kPlans);
  EXPECT_EQ(plansNotAsTyped(), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_CHANGE_LOG WHERE TABLE_NAME = 'NM_PLEDU' AND "
                   "COD_EMPR = 7 AND CHANGE_KIND = 'A'"),
            kWorkstations * kPlans);

  // The network did what each workstation's plan said.
  for (size_t i = 0; i < proxies_.size(); ++i) {
    const Network& network = PostingNetworks()[i % PostingNetworks().size()];
    SCOPED_TRACE("workstation " + std::to_string(i + 1) + ", " + network.name);
    expectCaused(causedBy(i), network.proves);
    int reposts = 0;
    for (const PosterReport::Posted& posted : reports[i].posted) reposts += posted.reposts;
    EXPECT_TRUE(reposts >= 1 || !network.clerkPostsAgain);
  }
}

// What the clerks of the change test do once their plans are posted: workstation i does
// kChanges[i % 3] to every plan (every plan but the first when deleting).
struct ChangeCase {
  const char* then;  // plan_poster --then
  const char* done;  // its report line
};
constexpr ChangeCase kChanges[] = {{"edit", "edited"}, {"delete", "deleted"}, {"note", "noted"}};
constexpr int kPlansToChange = 5;

TEST_P(LostAnswerPosting, AnEditADeleteOrANoteWhoseAnswerWasLostIsAppliedOnce) {
  // The counter row is there, so that the plans' inserts are each workstation's first
  // changes and the faults meet its edits, deletes and notes.
  db_->exec("INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (7, 'NM_PLEDU', 330)");
  std::vector<std::vector<std::string>> clerks;
  for (const ChangeCase& change : kChanges)
    clerks.push_back({"--reposts", kClerkPatience, "--then", change.then});
  const std::vector<std::vector<ProxyRule>> networks(kWorkstations, ChangeNetwork(kPlansToChange));
  PosterFleet fleet(kWorkstations, proxiesFor(networks), kCompany, kPlansToChange, clerks);
  ASSERT_TRUE(fleet.ready()) << fleet.early();
  fleet.go();
  const std::vector<PosterReport> reports = fleet.wait();

  std::vector<int> mustStay;  // every plan posted but those a clerk set out to delete
  for (size_t i = 0; i < reports.size(); ++i) {
    const ChangeCase& change = kChanges[i % std::size(kChanges)];
    SCOPED_TRACE("workstation " + std::to_string(i + 1) + ", " + change.then);
    const PosterReport& report = reports[i];
    EXPECT_EQ(report.error, "");
    EXPECT_TRUE(report.done);
    ASSERT_EQ(report.posted.size(), static_cast<size_t>(kPlansToChange));
    const bool deleting = change.then == std::string("delete");
    for (size_t p = 0; p < report.posted.size(); ++p)
      if (!deleting || p == 0) mustStay.push_back(report.posted[p].number);
    if (!report.error.empty()) continue;  // what follows would only repeat it
    EXPECT_EQ(report.changed.size(), report.posted.size() - (deleting ? 1 : 0));
    for (const PosterReport::Changed& changed : report.changed)
      EXPECT_EQ(changed.kind, change.done);
    for (size_t p = 0; p < report.posted.size(); ++p) {
      const int number = report.posted[p].number;
      const long marker = report.posted[p].amount;
      SCOPED_TRACE("plan " + std::to_string(number));
      const std::string plan =
          " FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = " + std::to_string(number);
      EXPECT_EQ(history(number, 'A'), 1);
      if (change.then == std::string("edit")) {
        EXPECT_EQ(scalar("SELECT NUM_CUOT" + plan), 12);
        EXPECT_EQ(history(number, 'M'), 1);
      } else if (deleting) {
        const bool stays = p == 0;
        EXPECT_EQ(scalar("SELECT COUNT(*)" + plan), stays ? 1 : 0);
        EXPECT_EQ(history(number, 'B'), stays ? 0 : 1);
      } else {
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_NOTES WHERE COD_EMPR = 7 AND RECORD_KEY = '" +
                         std::to_string(number) + "'"),
                  1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_NOTES WHERE NOTE_TEXT = 'Nota del plan " +
                         std::to_string(marker) + "'"),
                  1);
      }
    }
    expectCaused(causedBy(i),
                 {.lostOnReused = true, .lostAndRefused = true, .closedEarly = true, .cut = true});
    // The second change's connection stayed gone past the client's tries: the clerk was
    // told, and gave the command again.
    ASSERT_GE(report.changed.size(), 2u);
    EXPECT_GE(report.changed[1].reposts, 1);
  }
  // Nothing else was deleted, and nothing is stored half.
  for (int number : mustStay)
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = " +
                     std::to_string(number)),
              1)
        << "plan " << number;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED <= 330"),
            kDemoPlans);
  EXPECT_EQ(plansNotAsTyped(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, LostAnswerPosting, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
