// Two serve processes on one database of each back-end (an SQLite file, a PostgreSQL
// database), as a site runs them once one server is not enough: a clerk who signed on at
// one carries on at the other with the same token, reading and storing there. Each
// process takes a session (and the user's companies) it found valid as valid for the rest
// of that second without reading it again, so a sign-off, an idle expiry or a company
// withdrawn through the other process or the database takes effect within a second.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/remote/http/HttpAppServer.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;

namespace {

constexpr const char* kExpired = "La sesión expiró; vuelva a ingresar";
constexpr const char16_t* kCompanies = u"SELECT COD_EMPR FROM GN_EMPRE";

class SharedSessionServeTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("yanuva-shared-session-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir_);
    db_ = std::make_unique<TestDatabase>(GetParam());
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    ASSERT_EQ(RunServerCommand({"init", "--database", db_->url(), "--demo"}, dir_ + "/init.log"),
              0);
    for (const char* name : {"first", "second"}) {
      auto& serve = servers_.emplace_back(std::make_unique<ServeProcess>(
          std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
          dir_ + "/" + name + ".log"));
      const int port = serve->waitForPort();
      ASSERT_NE(port, 0) << serve->log();
      HttpClientOptions options;
      options.server = "127.0.0.1:" + std::to_string(port);
      options.totalTimeoutMs = 20000;
      clients_.push_back(std::make_unique<HttpAppServer>(options));
    }
  }
  void TearDown() override {
    clients_.clear();
    servers_.clear();
    std::filesystem::remove_all(dir_);
  }

  HttpAppServer& first() { return *clients_.at(0); }
  HttpAppServer& second() { return *clients_.at(1); }
  size_t companies() const {
    return static_cast<size_t>(*db_->scalar("SELECT COUNT(*) FROM GN_EMPRE"));
  }

  std::string dir_;
  std::unique_ptr<TestDatabase> db_;
  std::vector<std::unique_ptr<ServeProcess>> servers_;
  std::vector<std::unique_ptr<HttpAppServer>> clients_;
};

// The servers of this fixture time sessions out after kShortIdleSeconds unused.
class ShortIdleSessionServeTest : public SharedSessionServeTest {
 protected:
  static constexpr int kShortIdleSeconds = 2;
  void SetUp() override {
    setenv("YANUVA_SESSION_IDLE_SECONDS", std::to_string(kShortIdleSeconds).c_str(), 1);
    SharedSessionServeTest::SetUp();
    unsetenv("YANUVA_SESSION_IDLE_SECONDS");
  }
};

// Asks `holds` every 50 ms until it is true, for five seconds at most; whether it came true.
template <typename Condition>
bool Eventually(Condition holds) {
  using namespace std::chrono;
  const auto until = steady_clock::now() + seconds(5);
  while (!holds()) {
    if (steady_clock::now() > until) return false;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return true;
}

// Sleeps into the next second of the system clock, the clock the servers' sessions go by.
void WaitForTheNextSecond() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto next = floor<seconds>(now) + seconds(1) + milliseconds(20);
  std::this_thread::sleep_for(next - now);
}

TEST_P(SharedSessionServeTest, ASessionOpenedAtOneServerReadsAndStoresAtTheOther) {
  const std::string token = first().signOn({"ZUVARARU", "DEMO", "demo"}).token;

  EXPECT_EQ(second().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());
  second().applyChange(
      token, "DtsPNotas",
      ChangeRecord{ChangeKind::Insert,
                   {{"COD_EMPR", TFieldType::ftSmallint},
                    {"FORM_NAME", TFieldType::ftString, 60},
                    {"RECORD_KEY", TFieldType::ftString, 200},
                    {"NOTE_TEXT", TFieldType::ftString, 2000}},
                   {},
                   {Variant(static_cast<int16_t>(7)), Variant(UnicodeString::fromUtf8("YPnLibme")),
                    Variant(UnicodeString::fromUtf8("1")),
                    Variant(UnicodeString::fromUtf8("desde el otro servidor"))}});
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_NOTES WHERE NOTE_TEXT = 'desde el otro servidor'"),
            1);
  // The first server still serves the session the second one used.
  EXPECT_EQ(first().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());
}

TEST_P(SharedSessionServeTest, ASignOffAtOneServerEndsTheSessionAtTheOtherWithinASecond) {
  const std::string token = first().signOn({"ZUVARARU", "DEMO", "demo"}).token;
  const std::string other = first().signOn({"ZUVARARU", "DEMO", "demo"}).token;
  // The second server now holds both sessions as valid for the rest of this second.
  ASSERT_EQ(second().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());
  ASSERT_EQ(second().getRecords(other, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());

  first().signOff(token);
  WaitForTheNextSecond();

  EXPECT_EQ(MessageOf([&] { second().getRecords(token, "DtsPEmpresa", kCompanies, {}); }),
            kExpired);
  EXPECT_EQ(
      MessageOf([&] { second().execute(token, "DtsPNmContr", u"DELETE FROM NM_CONTR", {}, {}); }),
      kExpired);
  // Only the session signed off has ended.
  EXPECT_EQ(second().getRecords(other, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());
}

TEST_P(SharedSessionServeTest, ASignOffAtOneServerIsSeenByTheOtherThatKeepsUsingTheSession) {
  const std::string token = first().signOn({"ZUVARARU", "DEMO", "demo"}).token;
  ASSERT_EQ(second().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());

  first().signOff(token);

  // The second server asks again the moment the second it last found the session in is over.
  EXPECT_TRUE(Eventually([&] {
    return MessageOf([&] { second().getRecords(token, "DtsPEmpresa", kCompanies, {}); }) ==
           kExpired;
  }));
}

TEST_P(SharedSessionServeTest, ACompanyWithdrawnInTheDatabaseIsNoLongerReadWithinASecond) {
  const std::string token = first().signOn({"ZUVARARU", "DEMO", "demo"}).token;
  ASSERT_EQ(first().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());

  db_->exec("DELETE FROM ZR_USER_COMPANIES WHERE USER_CODE = 'DEMO' AND COD_EMPR = 7");

  EXPECT_TRUE(Eventually([&] {
    return first().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount() == companies() - 1;
  }));
  const DataPacket seen = first().getRecords(
      token, "DtsPEmpresa", u"SELECT COD_EMPR FROM GN_EMPRE WHERE COD_EMPR = 7", {});
  EXPECT_EQ(seen.rowCount(), 0U);
}

TEST_P(ShortIdleSessionServeTest, AnIdleSessionExpiresAtBothServersWhileUseAtEitherKeepsItAlive) {
  const std::string token = first().signOn({"ZUVARARU", "DEMO", "demo"}).token;
  ASSERT_EQ(first().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());
  // Used at the second server only, for longer than the idle limit: the first server goes by
  // the database's time of last use, not by its own.
  for (int i = 0; i <= kShortIdleSeconds; ++i) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(second().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount(), companies())
        << i;
  }
  EXPECT_EQ(first().getRecords(token, "DtsPEmpresa", kCompanies, {}).rowCount(), companies());

  // Unused for longer than the limit: refused at the first server, then at the other too.
  std::this_thread::sleep_for(std::chrono::seconds(kShortIdleSeconds + 1) +
                              std::chrono::milliseconds(200));
  EXPECT_EQ(MessageOf([&] { first().getRecords(token, "DtsPEmpresa", kCompanies, {}); }), kExpired);
  EXPECT_EQ(MessageOf([&] { second().getRecords(token, "DtsPEmpresa", kCompanies, {}); }),
            kExpired);
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedSessionServeTest,
                         ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Backends, ShortIdleSessionServeTest,
                         ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu::http
