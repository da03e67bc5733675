// `zuvararu-server serve` as systemd runs it, a real child process with the test as its
// service manager (a NOTIFY_SOCKET of the test's): ready only once it listens and its database
// answers, stopping at SIGTERM, the watchdog pinged; the database from the service's
// environment or credential; SIGHUP reopening the log while the server goes on answering;
// the log's lines in the journal's form; SIGTERM letting a slow request finish.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/remote/http/HttpAppServer.h"
#include "tests/server/http/DemoSqlite.h"
#include "tests/server/http/NotifySocket.h"
#include "tests/server/http/RawHttp.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;

namespace {

// Variables for the next child process only: set while it is started, then unset again.
class ChildEnvironment {
 public:
  explicit ChildEnvironment(std::vector<std::pair<std::string, std::string>> variables)
      : variables_(std::move(variables)) {
    for (const auto& [name, value] : variables_) setenv(name.c_str(), value.c_str(), 1);
  }
  ~ChildEnvironment() {
    for (const auto& variable : variables_) unsetenv(variable.first.c_str());
  }
  ChildEnvironment(const ChildEnvironment&) = delete;
  ChildEnvironment& operator=(const ChildEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> variables_;
};

int HealthStatus(int port) {
  return static_cast<int>(
      RawHttp().send("GET", "http://127.0.0.1:" + std::to_string(port) + "/health", "").status);
}

std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += "[" + message + "] ";
  return text;
}

class ServeUnderSystemd : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return demo_.dir() + "/" + name; }

  // `serve --listen 127.0.0.1:0 <args>` with `variables` in its environment, its log in
  // serve.log.
  std::unique_ptr<ServeProcess> start(
      const std::vector<std::string>& args,
      std::vector<std::pair<std::string, std::string>> variables = {}) {
    std::vector<std::string> all{"serve", "--listen", "127.0.0.1:0"};
    all.insert(all.end(), args.begin(), args.end());
    ChildEnvironment environment(std::move(variables));
    return std::make_unique<ServeProcess>(all, path("serve.log"));
  }

  DemoSqlite demo_;
};

TEST_F(ServeUnderSystemd, ReadyOnceItListensAndItsDatabaseAnswersThenStoppingAtSigterm) {
  NotifySocket manager(path("notify"));
  auto server = start({"--database", demo_.url()}, {{"NOTIFY_SOCKET", manager.path()}});
  const std::vector<std::string> starting = manager.until("READY=1");
  ASSERT_TRUE(Notified(starting, "READY=1")) << Joined(starting) << server->log();
  // Ready means answering: the port is in the log already and /health finds the database up.
  EXPECT_NE(server->log().find("info serve: escuchando en 127.0.0.1:"), std::string::npos)
      << server->log();
  const int port = server->waitForPort();
  ASSERT_NE(port, 0) << server->log();
  EXPECT_EQ(HealthStatus(port), 200);
  EXPECT_TRUE(Notified(starting, "STATUS=Abriendo la base de datos")) << Joined(starting);
  EXPECT_EQ(starting.back(),
            "READY=1\nSTATUS=Atendiendo en 127.0.0.1:" + std::to_string(port) + " (http)");
  EXPECT_FALSE(Notified(starting, "WATCHDOG=1")) << "no watchdog was asked for";

  server->signal(SIGTERM);
  const std::vector<std::string> stopping = manager.until("STOPPING=1");
  EXPECT_TRUE(Notified(stopping, "STOPPING=1")) << Joined(stopping);
  EXPECT_TRUE(Notified(stopping, "STATUS=Terminando las solicitudes en curso")) << Joined(stopping);
  EXPECT_EQ(server->wait(), 0) << server->log();
}

TEST_F(ServeUnderSystemd, AStartThatFailsIsNeverReadyAndSaysWhyInItsStatus) {
  NotifySocket manager(path("notify"));
  auto server =
      start({"--database", "sqlite:" + path("missing/x.db")}, {{"NOTIFY_SOCKET", manager.path()}});
  EXPECT_EQ(server->wait(), 1) << server->log();
  const std::vector<std::string> messages = manager.pending();
  EXPECT_FALSE(Notified(messages, "READY=1")) << Joined(messages);
  ASSERT_FALSE(messages.empty());
  EXPECT_TRUE(messages.back().starts_with("STATUS=")) << Joined(messages);
  EXPECT_NE(messages.back(), "STATUS=Abriendo la base de datos") << Joined(messages);
}

TEST_F(ServeUnderSystemd, TheWatchdogIsPingedWhileItServesWhenAskedFor) {
  NotifySocket manager(path("notify"));
  auto server = start({"--database", demo_.url()},
                      {{"NOTIFY_SOCKET", manager.path()}, {"WATCHDOG_USEC", "200000"}});
  ASSERT_TRUE(Notified(manager.until("READY=1"), "READY=1")) << server->log();
  // Pings go on after readiness, not only while starting.
  for (int ping = 0; ping < 2; ++ping)
    EXPECT_TRUE(Notified(manager.until("WATCHDOG=1"), "WATCHDOG=1")) << "ping " << ping;
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0) << server->log();
}

TEST_F(ServeUnderSystemd, TheDatabaseComesFromTheOptionTheCredentialOrTheEnvironment) {
  const std::string credentials = path("credentials");
  std::filesystem::create_directory(credentials);
  std::ofstream(credentials + "/database-url") << demo_.url() << "\n";
  const std::string emptyCredentials = path("empty-credentials");
  std::filesystem::create_directory(emptyCredentials);
  std::ofstream(emptyCredentials + "/database-url") << "";
  const std::string elsewhere = "sqlite:" + path("missing/x.db");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> variables;
  };
  const Case cases[] = {
      {"the environment variable", {}, {{"YANUVA_DATABASE_URL", demo_.url()}}},
      {"the credential", {}, {{"CREDENTIALS_DIRECTORY", credentials}}},
      {"the credential before the environment",
       {},
       {{"CREDENTIALS_DIRECTORY", credentials}, {"YANUVA_DATABASE_URL", elsewhere}}},
      {"the environment without a credential of that name",
       {},
       {{"CREDENTIALS_DIRECTORY", demo_.dir()}, {"YANUVA_DATABASE_URL", demo_.url()}}},
      {"the option before both",
       {"--database", demo_.url()},
       {{"CREDENTIALS_DIRECTORY", emptyCredentials}, {"YANUVA_DATABASE_URL", elsewhere}}},
  };
  for (const Case& c : cases) {
    auto server = start(c.args, c.variables);
    const int port = server->waitForPort();
    ASSERT_NE(port, 0) << c.name << ": " << server->log();
    EXPECT_EQ(HealthStatus(port), 200) << c.name;
    server->signal(SIGTERM);
    EXPECT_EQ(server->wait(), 0) << c.name;
  }
}

TEST_F(ServeUnderSystemd, ADatabaseOrLogItCannotTakeStopsTheStartWithTheReason) {
  const std::string credentials = path("credentials");
  std::filesystem::create_directory(credentials);
  std::ofstream(credentials + "/database-url") << "\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> variables;
    int code;
    std::string reason;
  };
  const Case cases[] = {
      {"no database anywhere",
       {},
       {},
       2,
       "Falta la base de datos: indique --database, la variable YANUVA_DATABASE_URL o la "
       "credencial database-url"},
      {"an empty credential",
       {},
       {{"CREDENTIALS_DIRECTORY", credentials}, {"YANUVA_DATABASE_URL", demo_.url()}},
       1,
       "La credencial database-url está vacía: " + credentials + "/database-url"},
      {"a log file in a missing folder",
       {"--database", demo_.url(), "--log-file", path("missing/serve.log")},
       {},
       1,
       "No se pudo abrir el archivo de registro " + path("missing/serve.log") +
           ": No such file or directory"},
  };
  for (const Case& c : cases) {
    auto server = start(c.args, c.variables);
    EXPECT_EQ(server->wait(), c.code) << c.name;
    EXPECT_NE(server->log().find("error serve: " + c.reason), std::string::npos)
        << c.name << ": " << server->log();
  }
}

TEST_F(ServeUnderSystemd, SighupReopensTheLogAndTheServerGoesOnAnswering) {
  const std::string reopened = "info serve: SIGHUP, registro reabierto";
  // The log is standard error: nothing to reopen, but the server no longer ends.
  auto server = start({"--database", demo_.url()});
  int port = server->waitForPort();
  ASSERT_NE(port, 0) << server->log();
  server->signal(SIGHUP);
  EXPECT_EQ(HealthStatus(port), 200);
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0) << server->log();
  EXPECT_NE(server->log().find(reopened + "\n"), std::string::npos) << server->log();

  // A log file moved away, as a rotation does: SIGHUP starts a new one under the old name.
  const std::string log = path("serve.log");
  server = start({"--database", demo_.url(), "--log-file", log});
  port = server->waitForPort();
  ASSERT_NE(port, 0) << server->log();
  std::filesystem::rename(log, log + ".1");
  server->signal(SIGHUP);
  const std::string line = reopened + " (" + log + ")\n";
  for (int poll = 0; poll < 3000 && server->log().find(line) == std::string::npos; ++poll)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(HealthStatus(port), 200);
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0);
  const std::string fresh = server->log();
  EXPECT_TRUE(fresh.starts_with(line)) << fresh;
  EXPECT_NE(fresh.find("info api llamada=/health"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("info serve: detenido"), std::string::npos) << fresh;
  std::ifstream moved(log + ".1");
  const std::string old((std::istreambuf_iterator<char>(moved)), std::istreambuf_iterator<char>());
  EXPECT_NE(old.find("serve: escuchando en"), std::string::npos) << old;
  EXPECT_EQ(old.find("SIGHUP"), std::string::npos) << old;
}

// Under systemd standard error is the journal's stream, named by JOURNAL_STREAM: each line
// carries journald's priority instead of a word; a log file in the stream's place (here the
// standard error of the second case) gets the words.
TEST_F(ServeUnderSystemd, OnTheJournalEachLineCarriesItsPriorityAndInAFileItsWord) {
  const std::string log = path("serve.log");
  std::ofstream(log).close();  // the child's standard error, opened again without a new inode
  struct stat status {};
  ASSERT_EQ(stat(log.c_str(), &status), 0);
  const std::string stream = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  const std::string file = path("file.log");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string lines;  // its standard error and log
    std::vector<std::string> expected;
  } cases[] = {
      {"standard error on the journal",
       {"--database", demo_.url()},
       log,
       {"<6>serve: escuchando en 127.0.0.1:",
        "<6>api llamada=/health destino=- cliente=127.0.0.1 id=",
        "<4>api llamada=signOn destino=- cliente=127.0.0.1 id=", "<6>serve: detenido"}},
      {"a log file",
       {"--database", demo_.url(), "--log-file", file},
       file,
       {"info serve: escuchando en 127.0.0.1:",
        "info api llamada=/health destino=- cliente=127.0.0.1 id=",
        "aviso api llamada=signOn destino=- cliente=127.0.0.1 id=", "info serve: detenido"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"serve", "--listen", "127.0.0.1:0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChildEnvironment environment({{"JOURNAL_STREAM", stream}});
    auto server = std::make_unique<ServeProcess>(args, c.lines);
    const int port = server->waitForPort();
    ASSERT_NE(port, 0) << server->log();
    EXPECT_EQ(HealthStatus(port), 200);
    EXPECT_EQ(RawHttp()
                  .send("GET", "http://127.0.0.1:" + std::to_string(port) + "/api/v1/signOn", "")
                  .status,
              405);
    server->signal(SIGTERM);
    EXPECT_EQ(server->wait(), 0) << server->log();
    std::ifstream in(c.lines);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& line : c.expected)
      EXPECT_NE(text.find("\n" + line), std::string::npos) << line << "\n" << text;
  }
}

// A client statement that runs into its time limit is the slow request; PostgreSQL shows when
// it is under way.
TEST(ServeUnderSystemdOnPostgresql, SigtermLetsASlowRequestUnderWayFinishAndAnswer) {
  TestDatabase database("postgresql");
  const std::string logs = ::testing::TempDir();  // the test program's, gone at its end
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  ASSERT_EQ(RunServerCommand({"init", "--database", database.url(), "--demo"}, logs + "/init.log"),
            0);
  std::unique_ptr<ServeProcess> server;
  {
    ChildEnvironment environment({{"YANUVA_STATEMENT_TIMEOUT_MS", std::string("2000")}});
    server = std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", database.url(), "--listen", "127.0.0.1:0"},
        logs + "/serve.log");
  }
  const int port = server->waitForPort();
  ASSERT_NE(port, 0) << server->log();
  HttpClientOptions options;
  options.server = "127.0.0.1:" + std::to_string(port);
  options.totalTimeoutMs = 60000;
  auto client = std::make_unique<HttpAppServer>(options);
  const std::string token = client->signOn({"ZUVARARU", "DEMO", "demo"}).token;
  std::future<std::string> slow = std::async(std::launch::async, [&] {
    try {
      client->getRecords(token, "DtsPTemporal",
                         u"SELECT COUNT(*) AS N FROM BI_EMPLE a, BI_EMPLE b, BI_EMPLE c, "
                         u"BI_EMPLE d, BI_EMPLE e",
                         {});
      return std::string("answered");
    } catch (const EDatabaseError& error) {
      return error.Message().toUtf8();
    }
  });
  const std::string underWay =
      "SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' AND pid <> pg_backend_pid()"
      " AND query LIKE '%BI_EMPLE e%'";
  bool running = false;
  for (int poll = 0; poll < 3000 && !running; ++poll) {
    running = database.scalar(underWay).value_or(0) > 0;
    if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(running) << server->log();
  server->signal(SIGTERM);
  EXPECT_EQ(slow.get(), "La consulta tardó demasiado; restrinja los criterios de búsqueda.");
  EXPECT_EQ(server->wait(), 0) << server->log();
  const std::string log = server->log();
  const size_t stopping = log.find("info serve: SIGTERM, se terminan las solicitudes en curso");
  ASSERT_NE(stopping, std::string::npos) << log;
  EXPECT_NE(log.find("api llamada=getRecords destino=DtsPTemporal", stopping), std::string::npos)
      << log;
}

}  // namespace

}  // namespace zuvararu::http
