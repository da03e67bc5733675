// `zuvararu-server serve` as a real child process on a loopback port, reached by the
// real HTTP client: sessions, refusals and their reasons, hidden internal faults, the
// health endpoint, a killed server, a clean stop, TLS, and two server processes sharing
// one PostgreSQL database.

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <chrono>
#include <thread>

#include <filesystem>
#include <regex>
#include <sstream>

#include "platform/remote/http/HttpAppServer.h"
#include "platform/remote/http/HttpProtocols.h"
#include "tests/server/http/RawHttp.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/server/http/TestCertificate.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RefusalReasons.h"

namespace zuvararu::http {

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;
using yanuva::transport::RegisterHttpProtocols;

namespace {

using enum TFieldType;

const char* const kLost = "Se perdió la conexión con el servidor de aplicaciones";

std::unique_ptr<HttpAppServer> clientFor(int port) {
  HttpClientOptions options;
  options.server = "127.0.0.1:" + std::to_string(port);
  options.totalTimeoutMs = 20000;
  return std::make_unique<HttpAppServer>(options);
}

const char* const kPlans =
    "SELECT COD_EMPR, RMT_PLED, VAL_PLAN, COD_EMPL, COD_CONC, FEC_PAGO FROM NM_PLEDU"
    " WHERE COD_EMPR = :PSMCOD_EMPR ORDER BY RMT_PLED";

// The demo data's company 1 numbers its plans from 1 to its counter.
NumberedCompany DemoCompany(AppServer& app, const std::string& token) {
  const DataPacket counter =
      app.getRecords(token, "DtsPGnCormt", {},
                     {{"CODEMPR", ftUnknown, Variant(int32_t{1})},
                      {"NOMTABL", ftUnknown, Variant(AnsiString("'NM_PLEDU'"))}});
  return NumberedCompany{1, counter.value(0, 0).toInt()};
}

std::string HealthUrl(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/health"; }

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/yanuva-serve.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// One demo database for the whole suite; each test starts its own server on it.
class ServeOnSqlite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    dir_ = new TempDir;
    url_ = "sqlite:" + dir_->path() + "/demo.db";
    ready_ =
        RunServerCommand({"init", "--database", url_, "--demo"}, dir_->path() + "/init.log") == 0;
  }
  void SetUp() override {
    ASSERT_TRUE(ready_) << "zuvararu-server init failed; see " << dir_->path();
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Starts `serve` on a free port; fails the test when it does not come up.
  std::unique_ptr<ServeProcess> serve(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"serve", "--database", url_, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto process = std::make_unique<ServeProcess>(args, dir_->path() + "/serve.log");
    port_ = process->waitForPort();
    EXPECT_NE(port_, 0) << process->log();
    return process;
  }

  static TempDir* dir_;
  static std::string url_;
  static bool ready_;
  int port_ = 0;
};

TempDir* ServeOnSqlite::dir_ = nullptr;
std::string ServeOnSqlite::url_;
bool ServeOnSqlite::ready_ = false;

TEST_F(ServeOnSqlite, SessionQueriesAndRefusals) {
  auto server = serve();
  auto remote = clientFor(port_);
  SessionInfo session = remote->signOn({"ZUVARARU", "DEMO", "demo"});
  EXPECT_EQ(session.serverName, "ZUvAraru.ZUvAraruDmr");
  EXPECT_EQ(session.serverGuid, "{4F2A9C1E-7B3D-4E8A-9C61-2D5B8E0F3A17}");
  EXPECT_EQ(session.token.size(), 64u);

  DataPacket companies = remote->getRecords(session.token, "DtsPGnEmpre", {}, {});
  ASSERT_EQ(companies.rowCount(), 3u);
  Variant company = companies.value(0, companies.fieldIndex("COD_EMPR"));
  DataPacket plans =
      remote->getRecords(session.token, "DtsPNmPledu", UnicodeString::fromUtf8(kPlans),
                         {{"PSMCOD_EMPR", ftSmallint, company}});
  ASSERT_GT(plans.rowCount(), 0u);
  EXPECT_EQ(plans.fields[2].name, "VAL_PLAN");

  // A modification from stale values is refused and stores nothing.
  std::vector<Variant> stored(plans.values.begin(),
                              plans.values.begin() + static_cast<long>(plans.fields.size()));
  std::vector<Variant> stale = stored;
  stale[2] = Variant(stored[2].toDouble() + 1);
  std::vector<Variant> wanted = stored;
  wanted[2] = Variant(123456.0);
  EXPECT_EQ(MessageOf([&] {
              remote->applyChange(session.token, "DtsPNmPledu",
                                  {ChangeKind::Modify, plans.fields, stale, wanted});
            }),
            "El registro fue modificado por otro usuario. Vuelva a consultar los datos.");
  DataPacket again =
      remote->getRecords(session.token, "DtsPNmPledu", UnicodeString::fromUtf8(kPlans),
                         {{"PSMCOD_EMPR", ftSmallint, company}});
  EXPECT_EQ(again.value(0, 2).toDouble(), stored[2].toDouble());

  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {"wrong password",
       [&] {
         remote->signOn({"ZUVARARU", "DEMO", "clave-mala"});
       },
       "Usuario o contraseña no válidos"},
      {"write through a read-only provider",
       [&] { remote->execute(session.token, "DtsPNmContr", u"DELETE FROM NM_CONTR", {}, {}); },
       "Sentencia no permitida para el proveedor DtsPNmContr"},
      {"a method's argument no text stands for",
       [&] {
         remote->callMethod(session.token, {"BuscarPathProgramaArreglo",
                                            {Variant::array(0, 0), Variant::array(0, -1), Variant(),
                                             Variant(), Variant()}});
       },
       "Argumentos no válidos para BuscarPathProgramaArreglo"},
      {"unknown session", [&] { remote->getRecords(std::string(64, '0'), "DtsPGnEmpre", {}, {}); },
       "La sesión expiró; vuelva a ingresar"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.name;

  remote->signOff(session.token);
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0);
  std::string log = server->log();
  EXPECT_NE(log.find("info api llamada=getRecords destino=DtsPNmPledu cliente=127.0.0.1 id="),
            std::string::npos)
      << log;
  // One line per request, the HTTP server's: no second line from the core.
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(std::regex_search(line, std::regex("^(info|aviso|error) (api|serve:) "))) << line;
  // Secrets never reach the log.
  for (const std::string& secret :
       {session.token, std::string("clave-mala"), std::string("\"demo\"")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(ServeOnSqlite, ATakenNumberAndAStaleChangeReachTheClientWithTheirReasons) {
  auto server = serve();
  auto remote = clientFor(port_);
  const std::string token = remote->signOn({"ZUVARARU", "DEMO", "demo"}).token;
  ExpectEachRefusalWithItsReason(*remote, token, DemoCompany(*remote, token));
}

TEST_F(ServeOnSqlite, HealthIsUpWithoutASessionAndLoggedLikeAnyRequest) {
  auto server = serve();
  RawHttp::Answer answer = RawHttp().send("GET", HealthUrl(port_), "");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"status":"up"})");
  EXPECT_EQ(answer.contentType, "application/json");
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0);
  const std::string log = server->log();
  const size_t start = log.find("info api llamada=/health destino=- cliente=127.0.0.1 id=");
  ASSERT_NE(start, std::string::npos) << log;
  const std::string line = log.substr(start, log.find('\n', start) - start);
  EXPECT_TRUE(line.ends_with("estado=200 resultado=ok")) << line;
}

TEST_F(ServeOnSqlite, KilledServerIsAConnectionLostOnTheNextCall) {
  auto server = serve();
  auto remote = clientFor(port_);
  SessionInfo session = remote->signOn({"ZUVARARU", "DEMO", "demo"});
  server->signal(SIGKILL);
  EXPECT_EQ(server->wait(), 128 + SIGKILL);
  EXPECT_EQ(MessageOf([&] { remote->getRecords(session.token, "DtsPGnEmpre", {}, {}); }), kLost);
  EXPECT_EQ(MessageOf([&] { remote->signOff(session.token); }), kLost);
}

// https to a server that speaks plain HTTP: the handshake fails before any answer.
TEST_F(ServeOnSqlite, HttpsToAPlainServerSaysTheSecureConnectionFailed) {
  auto server = serve();
  HttpClientOptions options;
  options.tls = true;
  options.server = "127.0.0.1:" + std::to_string(port_);
  options.totalTimeoutMs = 5000;
  EXPECT_EQ(MessageOf([&] {
              HttpAppServer(options).signOn({"ZUVARARU", "DEMO", "demo"});
            }),
            "No se puede conectar con el servidor de aplicaciones " + options.server +
                ": falló la conexión segura (TLS); ¿usa el servidor https en ese puerto?");
}

TEST_F(ServeOnSqlite, SigtermAndSigintStopCleanly) {
  for (int signal : {SIGTERM, SIGINT}) {
    auto server = serve();
    clientFor(port_)->signOn({"ZUVARARU", "DEMO", "demo"});
    server->signal(signal);
    EXPECT_EQ(server->wait(), 0) << server->log();
    EXPECT_NE(server->log().find("info serve: detenido"), std::string::npos) << server->log();
  }
}

TEST_F(ServeOnSqlite, HttpsWithACertificateTheClientTrusts) {
  TestCertificate certificate;
  auto server = serve({"--tls-cert", certificate.certFile(), "--tls-key", certificate.keyFile()});
  RegisterHttpProtocols();
  setenv("YANUVA_CA_FILE", certificate.certFile().c_str(), 1);
  auto remote = CreateAppServer("https", "localhost:" + std::to_string(port_));
  unsetenv("YANUVA_CA_FILE");
  SessionInfo session = remote->signOn({"ZUVARARU", "DEMO", "demo"});
  EXPECT_EQ(remote->getRecords(session.token, "DtsPGnEmpre", {}, {}).rowCount(), 3u);

  HttpClientOptions plain;
  plain.server = "127.0.0.1:" + std::to_string(port_);
  plain.totalTimeoutMs = 5000;
  EXPECT_THROW(HttpAppServer(plain).signOn({"ZUVARARU", "DEMO", "demo"}), EConnectionLost);
}

TEST_F(ServeOnSqlite, UnusableSettingsEndWithExitCodeOneAndTheReason) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {"listen without a port",
       {"--listen", "127.0.0.1"},
       "Dirección de escucha no válida: 127.0.0.1"},
      {"key file missing",
       {"--listen", "127.0.0.1:1", "--tls-cert", "/nonexistent/c.pem", "--tls-key",
        "/nonexistent/k.pem"},
       "No se pudo leer el archivo /nonexistent/c.pem: no existe"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"serve", "--database", url_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ServeProcess process(args, dir_->path() + "/bad.log");
    EXPECT_EQ(process.wait(), 1) << c.name;
    EXPECT_NE(process.log().find(c.reason), std::string::npos) << c.name << ": " << process.log();
  }
}

// A malformed setting stops serve before it opens anything, naming the setting and what
// it must be; none is replaced by its default in silence.
TEST_F(ServeOnSqlite, AMalformedSettingStopsServeWithExitCodeTwo) {
  const struct {
    const char* name;
    const char* value;
    const char* message;
  } cases[] = {
      {"YANUVA_SIGNON_HASH_THREADS", "65",
       "El ajuste YANUVA_SIGNON_HASH_THREADS=\"65\" no es válido: debe ser un número entero de 1 a "
       "64"},
      {"YANUVA_SESSION_IDLE_SECONDS", "30m",
       "El ajuste YANUVA_SESSION_IDLE_SECONDS=\"30m\" no es válido: debe ser un número entero de 1 "
       "a 999999999"},
      {"YANUVA_MAX_ANSWER_ROWS", "0",
       "El ajuste YANUVA_MAX_ANSWER_ROWS=\"0\" no es válido: debe ser un número entero de 1 a "
       "999999999"},
      {"YANUVA_STATEMENT_TIMEOUT_MS", "-5",
       "El ajuste YANUVA_STATEMENT_TIMEOUT_MS=\"-5\" no es válido: debe ser un número entero de 1 "
       "a "
       "2147483647"},
  };
  for (const auto& c : cases) {
    setenv(c.name, c.value, 1);
    ServeProcess process({"serve", "--database", url_, "--listen", "127.0.0.1:0"},
                         dir_->path() + "/malformed.log");
    EXPECT_EQ(process.wait(), 2) << c.name;
    EXPECT_EQ(process.log(), std::string("zuvararu-server: ") + c.message + "\n") << c.name;
    unsetenv(c.name);
  }
}

// The settings in force go to the log at start, a secret only as given.
TEST_F(ServeOnSqlite, TheSettingsInForceAreLoggedWithoutSecrets) {
  setenv("YANUVA_SIGNON_LOCK_FAILURES", "7", 1);
  setenv("YANUVA_DEMO_PASSWORD", "s3creto-de-prueba", 1);
  auto server = serve();
  unsetenv("YANUVA_SIGNON_LOCK_FAILURES");
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0);
  const std::string log = server->log();
  const size_t start = log.find("ajustes: ");
  ASSERT_NE(start, std::string::npos) << log;
  const std::string line = log.substr(start, log.find('\n', start) - start);
  for (const char* shown : {" YANUVA_SIGNON_LOCK_FAILURES=7 ", " YANUVA_SIGNON_FREE_FAILURES=3 ",
                            " YANUVA_DEMO_PASSWORD=(dada) ", " YANUVA_CLIENT_STATEMENT_LOG=-"})
    EXPECT_NE(line.find(shown), std::string::npos) << shown << " in " << line;
  EXPECT_EQ(log.find("s3creto-de-prueba"), std::string::npos);
}

// A fresh database on the test cluster, dropped at the end.
class PgDatabase {
 public:
  PgDatabase() {
    const char* admin = std::getenv("YANUVA_TEST_PG_URL");
    if (!admin || !*admin)
      throw std::runtime_error("YANUVA_TEST_PG_URL is not set (scripts/test.sh sets it)");
    admin_ = admin;
    name_ = "yanuva_http_" + std::to_string(getpid());
    run("DROP DATABASE IF EXISTS " + name_);
    run("CREATE DATABASE " + name_);
    size_t slash = admin_.find('/', admin_.find("://") + 3);
    size_t end = admin_.find('?', slash);
    url_ =
        admin_.substr(0, slash + 1) + name_ + (end == std::string::npos ? "" : admin_.substr(end));
  }
  ~PgDatabase() {
    try {
      drop();
    } catch (const std::exception&) {
    }
  }
  const std::string& url() const { return url_; }
  // Ends every connection to the database and removes it.
  void drop() { run("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)"); }

 private:
  void run(const std::string& sql) {
    PGconn* connection = PQconnectdb(admin_.c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    std::string error = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!ok) throw std::runtime_error(sql + ": " + error);
  }
  std::string admin_;
  std::string name_;
  std::string url_;
};

// A demo database of its own for each test.
class ServeOnPostgresql : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      database_ = std::make_unique<PgDatabase>();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    ASSERT_EQ(RunServerCommand({"init", "--database", database_->url(), "--demo"},
                               dir_.path() + "/init.log"),
              0)
        << "init failed";
  }

  // `serve` on a free port, its log in the test's folder as `name`.
  ServeProcess serve(const std::string& name) {
    return ServeProcess({"serve", "--database", database_->url(), "--listen", "127.0.0.1:0"},
                        dir_.path() + "/" + name);
  }

  std::unique_ptr<PgDatabase> database_;
  TempDir dir_;
};

TEST_F(ServeOnPostgresql, TwoServerProcessesShareOneDatabaseAndItsSessions) {
  ServeProcess first = serve("first.log");
  ServeProcess second = serve("second.log");
  const int ports[2] = {first.waitForPort(), second.waitForPort()};
  ASSERT_NE(ports[0], 0) << first.log();
  ASSERT_NE(ports[1], 0) << second.log();

  auto one = clientFor(ports[0]);
  auto other = clientFor(ports[1]);
  SessionInfo session = one->signOn({"ZUVARARU", "DEMO", "demo"});
  DataPacket companies = other->getRecords(session.token, "DtsPGnEmpre", {}, {});
  ASSERT_EQ(companies.rowCount(), 3u);
  DataPacket onFirst =
      one->getRecords(session.token, "DtsPNmPledu", UnicodeString::fromUtf8(kPlans),
                      {{"PSMCOD_EMPR", ftSmallint, companies.value(0, 0)}});
  DataPacket onSecond =
      other->getRecords(session.token, "DtsPNmPledu", UnicodeString::fromUtf8(kPlans),
                        {{"PSMCOD_EMPR", ftSmallint, companies.value(0, 0)}});
  EXPECT_EQ(onFirst.rowCount(), onSecond.rowCount());
  other->signOff(session.token);
  // The first process may take the session as valid for the rest of the second in which
  // it last found it so; after that it asks the database again.
  std::string refusal;
  for (int i = 0; i < 50 && refusal.empty(); ++i) {
    refusal = MessageOf([&] { one->getRecords(session.token, "DtsPGnEmpre", {}, {}); });
    if (refusal.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(refusal, "La sesión expiró; vuelva a ingresar");

  first.signal(SIGTERM);
  second.signal(SIGTERM);
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
}

TEST_F(ServeOnPostgresql, ATakenNumberAndAStaleChangeReachTheClientWithTheirReasons) {
  ServeProcess server = serve("serve.log");
  const int port = server.waitForPort();
  ASSERT_NE(port, 0) << server.log();
  auto remote = clientFor(port);
  const std::string token = remote->signOn({"ZUVARARU", "DEMO", "demo"}).token;
  ExpectEachRefusalWithItsReason(*remote, token, DemoCompany(*remote, token));
}

// Down shows within a second or so of the database going away: poll well beyond that.
TEST_F(ServeOnPostgresql, HealthIsDownOnceTheDatabaseIsGoneAndTheServerKeepsRunning) {
  ServeProcess server = serve("serve.log");
  const int port = server.waitForPort();
  ASSERT_NE(port, 0) << server.log();
  RawHttp raw;
  RawHttp::Answer answer = raw.send("GET", HealthUrl(port), "");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"({"status":"up"})");

  database_->drop();
  for (int poll = 0; poll < 200 && answer.status == 200; ++poll) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    answer = raw.send("GET", HealthUrl(port), "");
  }
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.body, R"({"status":"down"})");
  EXPECT_EQ(answer.contentType, "application/json");

  server.signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0) << server.log();
  EXPECT_NE(server.log().find("error api llamada=/health destino=- cliente="), std::string::npos);
  EXPECT_NE(server.log().find("estado=503 resultado=error motivo="), std::string::npos)
      << server.log();
}

}  // namespace

}  // namespace zuvararu::http
