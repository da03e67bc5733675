// Sign-on's throttle through `zuvararu-server serve` as real child processes on each
// back-end: the client's address comes from its connection, a lock-out is seen by every
// process on the database, and `user unlock` lifts it for all of them. A clerk whose
// workstation keeps its device token signs on through a flood of strangers from many
// addresses and through a lock-out of its user from many addresses; a full hashing pool
// answers 503 with its reason; a user's live sessions stay within their cap.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/remote/DeviceTokenFile.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/http/HttpAppServer.h"
#include "platform/remote/http/HttpProtocols.h"
#include "tests/server/http/RawHttp.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;

namespace {

const char* const kBadLogin = "Usuario o contraseña no válidos";
const char* const kThrottled =
    "Demasiados intentos fallidos; espere unos segundos e intente de nuevo.";
const char* const kLocked =
    "El usuario está bloqueado temporalmente; pida al administrador que lo desbloquee.";
const char* const kBusyAnswer =
    R"({"error":{"message":"El servidor está ocupado; intente de nuevo.","reason":"server-busy"}})";
const char* const kExpired = "La sesión expiró; vuelva a ingresar";

// Sign-ons with names nobody has, each from the next address of 127.0.1.1 – 127.0.254.254, on
// `threads` threads until stopped; what the server answered, by status.
class StrangerFlood {
 public:
  StrangerFlood(int port, int threads) {
    for (int t = 0; t < threads; ++t)
      threads_.emplace_back([this, port, t] {
        for (int i = 0; !stop_; ++i) {
          const int n = (t * 7919 + i) % (254 * 254);
          RawHttp http(20000);
          http.sendFrom("127.0." + std::to_string(1 + n / 254) + "." + std::to_string(1 + n % 254));
          const RawHttp::Answer a =
              http.send("POST", "http://127.0.0.1:" + std::to_string(port) + "/api/v1/signOn",
                        R"({"alias":"ZUVARARU","user":"EXTRANO)" + std::to_string(n) +
                            R"(","password":"adivina"})");
          record(a);
        }
      });
  }
  ~StrangerFlood() { stop(); }
  void stop() {
    stop_ = true;
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }
  // Answers other than a bad login (401), a throttled one (422) and a busy pool's 503, each
  // as "<status> <body>"; and how many were busy.
  std::vector<std::string> unexpected;
  int busy = 0;
  int answered = 0;

 private:
  void record(const RawHttp::Answer& a) {
    std::lock_guard lock(mutex_);
    ++answered;
    if (a.status == 503 && a.body == kBusyAnswer)
      ++busy;
    else if (a.status != 401 && a.status != 422)
      unexpected.push_back(std::to_string(a.status) + " " + a.body);
  }
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

class SignOnServeTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("yanuva-signon-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir_);
    db_ = std::make_unique<TestDatabase>(GetParam());
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    ASSERT_EQ(RunServerCommand({"init", "--database", db_->url(), "--demo"}, dir_ + "/init.log"),
              0);
  }
  void TearDown() override {
    for (const auto& [name, value] : settings_) unsetenv(name.c_str());
    std::filesystem::remove_all(dir_);
  }

  // The settings the next serve processes start with, from their environment.
  void set(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
    settings_.emplace_back(name, value);
  }
  // A serve process on a free port, and its client.
  struct Server {
    std::unique_ptr<ServeProcess> process;
    std::unique_ptr<HttpAppServer> client;
    int port = 0;
  };
  Server serve(const std::string& name, long clientTimeoutMs = 20000) {
    Server server;
    server.process = std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
        dir_ + "/" + name + ".log");
    const int port = server.process->waitForPort();
    EXPECT_NE(port, 0) << server.process->log();
    HttpClientOptions options;
    options.server = "127.0.0.1:" + std::to_string(port);
    options.totalTimeoutMs = clientTimeoutMs;
    options.tries = 1;
    server.port = port;
    server.client = std::make_unique<HttpAppServer>(options);
    return server;
  }
  static std::string attempt(Server& server, const char* user, const char* password) {
    return MessageOf([&] { server.client->signOn({"ZUVARARU", user, password}); });
  }
  // attempt() presenting `deviceToken`, which a good sign-on replaces with the new one.
  static std::string attemptFrom(Server& server, std::string& deviceToken, const char* user,
                                 const char* password) {
    return MessageOf([&] {
      deviceToken =
          server.client->signOn({"ZUVARARU", user, password, {}, deviceToken}).deviceToken;
    });
  }
  int unlock(const std::string& user, std::string& output) {
    const std::string log = dir_ + "/unlock.log";
    const int status = RunServerCommand({"user", "unlock", user, "--database", db_->url()}, log);
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), {});
    return status;
  }

  std::string dir_;
  std::unique_ptr<TestDatabase> db_;
  std::vector<std::pair<std::string, std::string>> settings_;
};

TEST_P(SignOnServeTest, TheClientsAddressIsHeldBackAcrossUsers) {
  set("YANUVA_SIGNON_ADDRESS_FREE_FAILURES", "2");
  set("YANUVA_SIGNON_DELAY_SECONDS", "600");
  Server server = serve("serve");
  EXPECT_EQ(attempt(server, "NADIE", "clave"), kBadLogin);
  EXPECT_EQ(attempt(server, "OTRO", "clave"), kBadLogin);
  EXPECT_EQ(attempt(server, "DEMO", "demo"), kThrottled);
}

TEST_P(SignOnServeTest, ALockOutHoldsInEveryProcessUntilTheAdminUnlocks) {
  set("YANUVA_SIGNON_LOCK_FAILURES", "2");
  Server first = serve("first");
  Server second = serve("second");
  EXPECT_EQ(attempt(first, "DEMO", "mala"), kBadLogin);
  EXPECT_EQ(attempt(second, "DEMO", "mala"), kBadLogin);
  EXPECT_EQ(attempt(first, "DEMO", "demo"), kLocked);
  EXPECT_EQ(attempt(second, "DEMO", "demo"), kLocked);

  std::string output;
  EXPECT_EQ(unlock("nadie", output), 1);
  EXPECT_EQ(output, "zuvararu-server: El usuario NADIE no existe\n");
  EXPECT_EQ(attempt(first, "DEMO", "demo"), kLocked);
  EXPECT_EQ(unlock("demo", output), 0);
  EXPECT_EQ(output, "");  // "user unlocked" goes to standard output
  EXPECT_EQ(attempt(second, "DEMO", "demo"), "");
  EXPECT_EQ(attempt(first, "DEMO", "demo"), "");
  EXPECT_EQ(RunServerCommand({"user", "unlock", "DEMO"}, dir_ + "/usage.log"), 2);
}

TEST_P(SignOnServeTest, AClerkWithItsDeviceTokenSignsOnThroughAFloodOfStrangers) {
  // The clerk's client gives up after 2 s: each sign-on must be answered within them.
  Server server = serve("serve", 2000);
  std::string token;
  ASSERT_EQ(attemptFrom(server, token, "DEMO", "demo"), "");
  const struct {
    const char* name;
    int threads;
  } cases[] = {{"4 strangers at once", 4}, {"32 strangers at once", 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StrangerFlood flood(server.port, c.threads);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(attemptFrom(server, token, "DEMO", "demo"), "") << i;
    flood.stop();
    EXPECT_GT(flood.answered, 0);
    EXPECT_EQ(flood.unexpected, std::vector<std::string>{});
    if (c.threads > 4) {
      EXPECT_GT(flood.busy, 0) << "more strangers than the pool holds";
    }
  }
}

TEST_P(SignOnServeTest, FailuresFromFiftyAddressesLockTheUserButNotItsWorkstations) {
  set("YANUVA_SIGNON_FREE_FAILURES", "1000");  // the attacker's pace
  Server server = serve("serve");
  std::string token;
  ASSERT_EQ(attemptFrom(server, token, "DEMO", "demo"), "");
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/api/v1/signOn";
  for (int round = 0; round < 2; ++round) {
    for (int a = 1; a <= 50; ++a) {
      RawHttp http;
      http.sendFrom("127.0.2." + std::to_string(a));
      const RawHttp::Answer answer =
          http.send("POST", url, R"({"alias":"ZUVARARU","user":"DEMO","password":"mala"})");
      ASSERT_TRUE(answer.status == 401 || answer.status == 422) << answer.status << answer.body;
    }
    EXPECT_EQ(attempt(server, "DEMO", "demo"), kLocked) << round;
    EXPECT_EQ(attemptFrom(server, token, "DEMO", "demo"), "") << round;
  }
}

TEST_P(SignOnServeTest, TheWorkstationKeepsItsTokenInAFileOfTheClerksOwn) {
  Server server = serve("serve");
  set("YANUVA_SIGNON_LOCK_FAILURES", "2");
  yanuva::transport::RegisterHttpProtocols();
  TRemoteConnection connection(nullptr);
  connection.Protocol = UnicodeString::fromUtf8("http");
  connection.Server = UnicodeString::fromUtf8("127.0.0.1:" + std::to_string(server.port));
  connection.Alias = UnicodeString::fromUtf8("ZUVARARU");
  connection.User = UnicodeString::fromUtf8("demo");
  connection.Password = UnicodeString::fromUtf8("demo");
  connection.Open();
  connection.Close();
  // In the test program's own configuration folder.
  const std::string file = DeviceTokenFilePath();
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // A stranger locks the user out; the workstation still signs on with what it keeps.
  Server locking = serve("locking");
  EXPECT_EQ(attempt(locking, "DEMO", "mala"), kBadLogin);
  EXPECT_EQ(attempt(locking, "DEMO", "mala"), kBadLogin);
  EXPECT_EQ(attempt(locking, "DEMO", "demo"), kLocked);
  EXPECT_NO_THROW(connection.Open());
  EXPECT_TRUE(connection.Connected());
  std::filesystem::remove(file);
}

TEST_P(SignOnServeTest, ASignOnPastTheCapEndsAnOlderSessionOfTheUser) {
  set("YANUVA_SESSIONS_PER_USER", "3");
  Server server = serve("serve");
  std::vector<std::string> sessions;
  for (int i = 0; i < 5; ++i)
    sessions.push_back(server.client->signOn({"ZUVARARU", "DEMO", "demo"}).token);
  int live = 0;
  for (const std::string& s : sessions) {
    const std::string refusal = MessageOf([&] {
      server.client->callMethod(s, {"NoSuchMethod", {}});
    });
    if (refusal != kExpired) ++live;
  }
  EXPECT_EQ(live, 3);
  EXPECT_NE(MessageOf([&] {
              server.client->callMethod(sessions.back(), {"NoSuchMethod", {}});
            }),
            kExpired)
      << "the newest stays";
}

INSTANTIATE_TEST_SUITE_P(Backends, SignOnServeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu::http
