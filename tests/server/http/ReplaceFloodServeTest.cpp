// The attack that held a clerk's look-up for most of a minute: 24 connections of a signed-on
// clerk send, over and over, a replace() of an 8 MiB text (built by nested replace calls)
// searched for a near-match pattern of 1 MiB, through DtsPTemporal and inside a DtsPTrabajo
// counter update. Every attack is refused (or stopped by the 5 s statement limit), the
// counter stays as it was, and another clerk's third-party look-ups, as the module makes
// them, are each answered within 2 s meanwhile. Through a serve process on each back-end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/remote/http/HttpAppServer.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

namespace {

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;
using Clock = std::chrono::steady_clock;

constexpr int kAttackers = 24;
constexpr int kLookUps = 20;
// The figures: a look-up answered within 2 s, an attack ended within the statement
// limit of 5 s (with a second for its answer to travel).
constexpr auto kLookUpLimit = std::chrono::seconds(2);
constexpr auto kAttackLimit = std::chrono::seconds(6);
constexpr const char* kTemporal = "Sentencia no permitida para el proveedor DtsPTemporal";
constexpr const char* kWork = "Sentencia no permitida para el proveedor DtsPTrabajo";
constexpr const char* kTooSlow =
    "La consulta tardó demasiado; restrinja los criterios de búsqueda.";
constexpr const char16_t* kThirdParties =
    u"SELECT  COD_TERC, NOM_TERC , APE_TERC\r\n  FROM GN_TERCE \r\n WHERE COD_EMPR = 1\r\n";

// 'xxxx' grown eightfold `levels` times by nested replace calls: 4 * 8^levels characters.
std::string Grown(int levels) {
  std::string text = "'xxxx'";
  for (int level = 0; level < levels; ++level) text = "replace(" + text + ", 'x', 'xxxxxxxx')";
  return text;
}

// An 8 MiB text searched for 1 MiB of 'x' and a 'y': a match fails only at its last character.
std::string NearMatchReplace() { return "replace(" + Grown(7) + ", " + Grown(6) + " || 'y', 'z')"; }

struct Attack {
  bool change;
  std::string text;
  const char* refusal;
};

std::vector<Attack> Attacks() {
  return {{false, "SELECT length(" + NearMatchReplace() + ") AS N FROM NM_CONCE", kTemporal},
          {true,
           "UPDATE GN_CORMT SET RMT_MAXI = length(" + NearMatchReplace() +
               ") WHERE COD_EMPR = 2 AND NOM_TABL = 'NM_PLEDU'",
           kWork}};
}

class ReplaceFloodServeTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("yanuva-replace-flood-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir_);
    db_ = std::make_unique<TestDatabase>(GetParam());
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    ASSERT_EQ(RunServerCommand({"init", "--database", db_->url(), "--demo"}, dir_ + "/init.log"),
              0);
    server_ = std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
        dir_ + "/serve.log");
    port_ = server_->waitForPort();
    ASSERT_NE(port_, 0) << server_->log();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A client on a connection of its own.
  std::unique_ptr<HttpAppServer> client() const {
    HttpClientOptions options;
    options.server = "127.0.0.1:" + std::to_string(port_);
    options.totalTimeoutMs = 60000;
    return std::make_unique<HttpAppServer>(options);
  }

  std::string signOn() const { return client()->signOn({"ZUVARARU", "DEMO", "demo"}).token; }

  std::optional<int64_t> counter() const {
    return db_->scalar(
        "SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 2 AND NOM_TABL = 'NM_PLEDU'");
  }

  std::string dir_;
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ServeProcess> server_;
  int port_ = 0;
};

// What one attacking connection saw.
struct Seen {
  int sent = 0;
  std::vector<std::string> unexpected;  // answers other than a refusal or the time limit
};

TEST_P(ReplaceFloodServeTest, EveryAttackIsRefusedAndTheClerksLookUpsAreAnsweredMeanwhile) {
  // Each sign-on takes its password's hashing time: the attackers share one session.
  const std::string attacker = signOn();
  const std::string clerk = signOn();
  const std::optional<int64_t> counterBefore = counter();
  const std::vector<Attack> attacks = Attacks();
  std::atomic<bool> stop = false;
  std::atomic<int> started = 0;
  std::vector<Seen> seen(kAttackers);
  std::vector<std::thread> threads;
  for (int t = 0; t < kAttackers; ++t)
    threads.emplace_back([&, t, server = client()] {
      Seen& mine = seen[static_cast<size_t>(t)];
      // Each connection sends both attacks at least once, and goes on until the clerk is done.
      for (int n = 0; n < static_cast<int>(attacks.size()) || !stop; ++n) {
        const Attack& attack = attacks[static_cast<size_t>(n) % attacks.size()];
        const UnicodeString text = UnicodeString::fromUtf8(attack.text);
        const Clock::time_point sent = Clock::now();
        if (n == 0) ++started;
        std::string outcome = "answered";
        try {
          if (attack.change)
            server->execute(attacker, "DtsPTrabajo", text, {},
                            "flood-" + std::to_string(t) + "-" + std::to_string(n));
          else
            server->getRecords(attacker, "DtsPTemporal", text, {});
        } catch (const EDatabaseError& error) {
          outcome = error.Message().toUtf8();
        }
        ++mine.sent;
        if (outcome != attack.refusal && outcome != kTooSlow)
          mine.unexpected.push_back(outcome);
        else if (Clock::now() - sent > kAttackLimit)
          mine.unexpected.push_back("ended only after the statement limit: " + outcome);
      }
    });
  while (started < kAttackers) std::this_thread::yield();
  const std::unique_ptr<HttpAppServer> looking = client();
  for (int i = 0; i < kLookUps; ++i) {
    const Clock::time_point asked = Clock::now();
    EXPECT_GT(looking->getRecords(clerk, "DtsPTemporal", kThirdParties, {}).rowCount(), 0u)
        << "look-up " << i;
    EXPECT_LT(Clock::now() - asked, kLookUpLimit) << "look-up " << i << " waited for the attacks";
  }
  stop = true;
  for (std::thread& thread : threads) thread.join();
  int sent = 0;
  for (int t = 0; t < kAttackers; ++t) {
    sent += seen[static_cast<size_t>(t)].sent;
    EXPECT_GE(seen[static_cast<size_t>(t)].sent, 2) << "attacker " << t;
    for (const std::string& outcome : seen[static_cast<size_t>(t)].unexpected)
      ADD_FAILURE() << "attacker " << t << ": " << outcome;
  }
  RecordProperty("attacks", sent);
  EXPECT_EQ(counter(), counterBefore);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReplaceFloodServeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu::http
