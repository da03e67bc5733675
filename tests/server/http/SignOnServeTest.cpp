// Sign-on's throttle through `zuvararu-server serve` as real child processes on each
// back-end: the client's address comes from its connection, a lock-out is seen by every
// process on the database, and `user unlock` lifts it for all of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/remote/http/HttpAppServer.h"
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
  };
  Server serve(const std::string& name) {
    Server server;
    server.process = std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
        dir_ + "/" + name + ".log");
    const int port = server.process->waitForPort();
    EXPECT_NE(port, 0) << server.process->log();
    HttpClientOptions options;
    options.server = "127.0.0.1:" + std::to_string(port);
    options.totalTimeoutMs = 20000;
    server.client = std::make_unique<HttpAppServer>(options);
    return server;
  }
  static std::string attempt(Server& server, const char* user, const char* password) {
    return MessageOf([&] { server.client->signOn({"ZUVARARU", user, password}); });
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

INSTANTIATE_TEST_SUITE_P(Backends, SignOnServeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu::http
