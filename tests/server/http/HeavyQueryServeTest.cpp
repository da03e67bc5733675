// A client's heavy statements do not hold the others back: while one clerk's four-way
// self-join runs into the statement time limit and another's cross join into the answer's
// row limit, a third clerk's look-ups are answered, all before the heavy ones end; so are
// those of a clerk who connects only once a heavy statement runs. Through a serve process
// on each back-end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/remote/http/HttpAppServer.h"
#include "server/DatabaseAdmin.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

using yanuva::transport::HttpClientOptions;

using yanuva::transport::HttpAppServer;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTooSlow =
    "La consulta tardó demasiado; restrinja los criterios de búsqueda.";
constexpr const char* kTooMuch =
    "La consulta devuelve demasiados datos; restrinja los criterios de búsqueda.";
constexpr int kLookUps = 20;
constexpr const char16_t* kSelfJoin =
    u"SELECT COUNT(*) AS N FROM BI_EMPLE a, BI_EMPLE b, BI_EMPLE c, BI_EMPLE d";

std::chrono::milliseconds Elapsed(Clock::time_point since, Clock::time_point until) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(until - since);
}

struct Outcome {
  std::string message;  // the refusal; empty when answered
  Clock::time_point ended;
};

class HeavyQueryServeTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("yanuva-heavy-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir_);
    db_ = std::make_unique<TestDatabase>(GetParam());
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    ASSERT_EQ(RunServerCommand({"init", "--database", db_->url(), "--demo"}, dir_ + "/init.log"),
              0);
    setenv("YANUVA_STATEMENT_TIMEOUT_MS", "1500", 1);
    setenv("YANUVA_MAX_ANSWER_ROWS", "5000", 1);
    server_ = std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
        dir_ + "/serve.log");
    unsetenv("YANUVA_STATEMENT_TIMEOUT_MS");
    unsetenv("YANUVA_MAX_ANSWER_ROWS");
    port_ = server_->waitForPort();
    ASSERT_NE(port_, 0) << server_->log();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A client of its own, on a connection of its own.
  std::unique_ptr<HttpAppServer> client() const {
    HttpClientOptions options;
    options.server = "127.0.0.1:" + std::to_string(port_);
    options.totalTimeoutMs = 60000;
    return std::make_unique<HttpAppServer>(options);
  }

  // A client signed on as the demo user.
  std::pair<std::unique_ptr<HttpAppServer>, std::string> clerk() const {
    auto signedOn = client();
    std::string token = signedOn->signOn({"ZUVARARU", "DEMO", "demo"}).token;
    return {std::move(signedOn), std::move(token)};
  }

  using Clerk = std::pair<std::unique_ptr<HttpAppServer>, std::string>;

  // Runs `sql` as a client statement of `clerk`, on another thread.
  static std::future<Outcome> heavy(Clerk clerk, const char16_t* sql) {
    auto [client, token] = std::move(clerk);
    return std::async(std::launch::async,
                      [client = std::move(client), token = std::move(token), sql] {
                        Outcome outcome;
                        try {
                          client->getRecords(token, "DtsPTemporal", sql, {});
                        } catch (const EDatabaseError& error) {
                          outcome.message = error.Message().toUtf8();
                        }
                        outcome.ended = Clock::now();
                        return outcome;
                      });
  }

  // Makes kLookUps light look-ups as `clerk`; how long after `since` the last was answered.
  static std::chrono::milliseconds lookUps(const Clerk& clerk, Clock::time_point since) {
    const auto& [client, token] = clerk;
    for (int i = 0; i < kLookUps; ++i)
      EXPECT_EQ(client->getRecords(token, "DtsPTemporal", u"SELECT COUNT(*) AS N FROM NM_CONCE", {})
                    .rowCount(),
                1u)
          << "look-up " << i;
    return Elapsed(since, Clock::now());
  }

  std::string dir_;
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ServeProcess> server_;
  int port_ = 0;
};

TEST_P(HeavyQueryServeTest, OtherClerksAreAnsweredWhileHeavyStatementsRunIntoTheirLimits) {
  // Every clerk signs on first: a sign-on takes its password's hashing time.
  const Clerk looking = clerk();
  Clerk joining = clerk();
  Clerk listing = clerk();
  const Clock::time_point start = Clock::now();
  std::future<Outcome> slow = heavy(std::move(joining), kSelfJoin);
  std::future<Outcome> large =
      heavy(std::move(listing), u"SELECT a.NOM_EMPL FROM BI_EMPLE a, BI_EMPLE b, BI_EMPLE c");
  const std::chrono::milliseconds lookedUp = lookUps(looking, start);
  const Outcome slowEnd = slow.get();
  const Outcome largeEnd = large.get();
  EXPECT_EQ(slowEnd.message, kTooSlow);
  EXPECT_EQ(largeEnd.message, kTooMuch);
  EXPECT_LT(lookedUp, Elapsed(start, slowEnd.ended)) << "the look-ups waited for the self-join";
  // The server goes on answering the clerks whose statements were stopped.
  const auto& [client, token] = looking;
  EXPECT_EQ(client->getRecords(token, "DtsPTemporal", u"SELECT COUNT(*) AS N FROM NM_CONCE", {})
                .rowCount(),
            1u);
}

TEST_P(HeavyQueryServeTest, AClerkWhoConnectsWhileAHeavyStatementRunsIsAnsweredMeanwhile) {
  // The heavy clerk's connection is the only one the server has: its statement may run on
  // the thread that serves that connection, which must not keep a new connection waiting.
  // Both clerks sign on beforehand, as a sign-on takes its password's hashing time.
  Clerk joining = clerk();
  const std::string token = clerk().second;
  const Clock::time_point start = Clock::now();
  std::future<Outcome> slow = heavy(std::move(joining), kSelfJoin);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the self-join is under way
  const std::chrono::milliseconds lookedUp = lookUps({client(), token}, start);
  const Outcome slowEnd = slow.get();
  EXPECT_EQ(slowEnd.message, kTooSlow);
  EXPECT_LT(lookedUp, Elapsed(start, slowEnd.ended)) << "the new clerk waited for the self-join";
}

INSTANTIATE_TEST_SUITE_P(Backends, HeavyQueryServeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu::http
