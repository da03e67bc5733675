// The HTTP transport end to end in one process: the real HTTP server on a loopback
// port serving a recording AppServer, reached by the real HTTP client.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/remote/http/HttpAppServer.h"
#include "server/http/HttpServer.h"
#include "tests/server/http/FaultReference.h"
#include "tests/server/http/RawHttp.h"
#include "tests/server/http/RecordingAppServer.h"
#include "tests/server/http/TestCertificate.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/Refusal.h"

namespace zuvararu::http {

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;

namespace {

// A std::string, so that string literals can be joined to it with + when a header is built.
const std::string kToken = RecordingAppServer::kToken;

// Each test gets a recording application server, a log that keeps its lines in memory and an HTTP
// server over both. The tests reach it through client(), or through RawHttp with url() or at()
// when the exact status and body matter.
class HttpTransport : public ::testing::Test {
 protected:
  // Gives every test a server without a health check; a test that needs other options calls start
  // again.
  void SetUp() override { start({}); }

  // Replaces the running server, if there is one. The new one is built before the old one is
  // destroyed, which works because the default port 0 gives each a free port of its own. The port
  // therefore changes, and clients or URLs made earlier do not reach the new server.
  void start(HttpServerOptions options) {
    // Set here, over whatever the caller passed, so that the oversized bodies of 70000 characters
    // in the tests pass the limit of 65536 bytes.
    options.maxBodyBytes = 64 * 1024;
    server_ = std::make_unique<HttpServer>(app_, std::move(options), log_);
  }

  // Reads the port at the time of the call, so it must follow the last start.
  HttpClientOptions clientOptions() const {
    HttpClientOptions options;
    options.server = "127.0.0.1:" + std::to_string(server_->port());
    return options;
  }
  std::unique_ptr<HttpAppServer> client() const {
    return std::make_unique<HttpAppServer>(clientOptions());
  }
  std::string at(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_->port()) + path;
  }
  std::string url(const std::string& call) const { return at("/api/v1/" + call); }
  // The log's lines once it holds `count` of them (a line is written once its answer has
  // gone, so it may follow the answer by a moment), or after five seconds those it holds.
  std::vector<std::string> logLines(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The lock is held only to look at the lines and copy them, and is released before the sleep;
    // otherwise the log callback could not append the line being waited for. A count of 0 returns
    // at once with the lines held so far.
    for (;;) {
      {
        std::lock_guard lock(logMutex_);
        if (lines_.size() >= count || std::chrono::steady_clock::now() > deadline) return lines_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  RecordingAppServer app_;
  // Guards lines_, which the log callback appends to while the test thread may be reading. Both
  // are declared before log_, whose callback uses them, so they outlive it.
  std::mutex logMutex_;
  std::vector<std::string> lines_;
  RequestLog log_{[this](const std::string& line) {
    std::lock_guard lock(logMutex_);
    lines_.push_back(line);
  }};
  // Declared last and so destroyed first: the server goes while the application and the log it was
  // given still exist.
  std::unique_ptr<HttpServer> server_;
};

TEST_F(HttpTransport, EveryCallCrossesWithItsValues) {
  auto remote = client();
  SessionInfo session = remote->signOn({"ZUVARARU", "DEMO", "demo"});
  EXPECT_EQ(session.token, kToken);
  EXPECT_EQ(session.serverName, "ZUvAraru.ZUvAraruDmr");
  EXPECT_EQ(session.serverGuid, "{4F2A9C1E-7B3D-4E8A-9C61-2D5B8E0F3A17}");

  std::vector<ParamValue> params = {
      {"PSTNOM", TFieldType::ftString,
       Variant(AnsiString::fromUnicode(std::u16string_view(u"Peña")))},
      {"PFLCOD", TFieldType::ftFloat, Variant(1017.5)},
      {"PNULL", TFieldType::ftUnknown, Variant::Null()}};
  DataPacket packet = remote->getRecords(session.token, "DtsPTemporal",
                                         UnicodeString::fromUtf8("SELECT 'ñ'"), params);
  ASSERT_EQ(packet.rowCount(), 3u);
  EXPECT_EQ(packet.value(0, 0).toAnsi().bytes(), "PSTNOM");
  EXPECT_EQ(packet.value(0, 1).toString().toUtf8(), "Peña");
  EXPECT_EQ(packet.value(0, 1).type(), VarType::AnsiText);
  EXPECT_EQ(packet.value(1, 1).type(), VarType::Double);
  EXPECT_EQ(packet.value(1, 1).toDouble(), 1017.5);
  EXPECT_TRUE(packet.value(2, 1).isNull());
  EXPECT_EQ(packet.value(2, 2).toString().toUtf8(), "SELECT 'ñ'");

  EXPECT_EQ(remote->execute(session.token, "DtsPTrabajo", u"UPDATE", {params[0]}, {}), 601);

  ChangeRecord change{ChangeKind::Modify,
                      {{"RMT_PLED", TFieldType::ftInteger, 0, true}},
                      {Variant(int32_t{4})},
                      {Variant(int32_t{5})}};
  remote->applyChange(session.token, "DtsPNmPledu", change);
  EXPECT_EQ(app_.lastProvider(), "DtsPNmPledu");
  ChangeRecord received = app_.lastChange();
  EXPECT_EQ(received.kind, ChangeKind::Modify);
  EXPECT_EQ(received.fields, change.fields);
  EXPECT_EQ(received.oldValues.at(0).toInt(), 4);
  EXPECT_EQ(received.newValues.at(0).toInt(), 5);

  MethodResult result = remote->callMethod(
      session.token, {"BuscarPathProgramaArreglo", {Variant(int32_t{1}), Variant(u"dos")}});
  ASSERT_EQ(result.args.size(), 2u);
  EXPECT_EQ(result.args[0].toString().toUtf8(), "dos");
  EXPECT_EQ(result.args[1].toInt(), 1);
  EXPECT_EQ(result.result.toString().toUtf8(), "BuscarPathProgramaArreglo");

  remote->signOff(session.token);
  EXPECT_EQ(app_.signOffs(), 1);
}

TEST_F(HttpTransport, RefusalsKeepTheirTextAndInternalFaultsDoNot) {
  auto remote = client();
  struct Case {
    const char* name;
    std::function<void()> call;
    Refusal refusal;
  };
  const Case cases[] = {
      {"wrong password",
       [&] {
         remote->signOn({"ZUVARARU", "DEMO", "nope"});
       },
       {"Usuario o contraseña no válidos", ""}},
      {"expired session",
       [&] { remote->getRecords("stale", "DtsPNmPledu", u"", {}); },
       {"La sesión expiró; vuelva a ingresar", ""}},
      {"no session at all", [&] { remote->signOff(""); }, {"Falta la sesión en la solicitud", ""}},
      {"refused statement",
       [&] { remote->execute(kToken, "Refuse", u"DELETE", {}, {}); },
       {"Sentencia no permitida para el proveedor Refuse", ""}},
      {"taken plan number",
       [&] { remote->applyChange(kToken, "Taken", {}); },
       {RecordingAppServer::kTakenMessage, refusal_reason::kNumberTaken}},
      {"internal fault in a query",
       [&] { remote->getRecords(kToken, "Boom", u"", {}); },
       {"Error interno del servidor de aplicaciones (referencia …)", ""}},
      {"internal fault in a method",
       [&] {
         remote->callMethod(kToken, {"Boom", {}});
       },
       {"Error interno del servidor de aplicaciones (referencia …)", ""}},
      {"body over the limit",
       [&] {
         remote->execute(kToken, "DtsPTrabajo", UnicodeString(std::u16string(70000, u'x')), {}, {});
       },
       {"La solicitud excede el tamaño permitido", ""}},
  };
  for (const auto& c : cases) {
    Refusal refusal = RefusalOf(c.call);
    refusal.message = WithoutFaultReference(refusal.message);
    EXPECT_EQ(refusal, c.refusal) << c.name;
  }
  // The connection survives refusals: the next call works on it.
  EXPECT_EQ(remote->execute(kToken, "DtsPTrabajo", u"X", {}, {}), 100);
}

TEST_F(HttpTransport, LogHasOneLinePerRequestWithoutValuesOrSecrets) {
  auto remote = client();
  remote->signOn({"ZUVARARU", "DEMO", "demo"});
  remote->getRecords(kToken, "DtsPNmPledu", u"SELECT",
                     {{"P", TFieldType::ftString, Variant(u"VALOR-SECRETO")}});
  EXPECT_THROW(remote->getRecords(kToken, "Refuse", u"", {}), EDatabaseError);
  const std::string faulted = RefusalOf([&] { remote->callMethod(kToken, {"Boom", {}}); }).message;
  const size_t opened = faulted.find("(referencia ");
  ASSERT_NE(opened, std::string::npos) << faulted;
  const std::string faultReference = faulted.substr(opened + 12, 8);
  EXPECT_THROW(remote->signOn({"ZUVARARU", "DEMO", "clave-erronea"}), EDatabaseError);

  auto lines = logLines(5);
  ASSERT_EQ(lines.size(), 5u);
  // Severity, call, target, client, a fresh id, the time in microseconds, status, result.
  const struct {
    const char* name;
    const char* form;
  } expected[] = {
      {"signed on",
       "^info api llamada=signOn destino=- cliente=127\\.0\\.0\\.1 id=([0-9A-F]{8}) "
       "us=[0-9]+ estado=200 resultado=ok$"},
      {"rows read",
       "^info api llamada=getRecords destino=DtsPNmPledu cliente=127\\.0\\.0\\.1 "
       "id=([0-9A-F]{8}) us=[0-9]+ estado=200 resultado=ok$"},
      {"statement refused",
       "^aviso api llamada=getRecords destino=Refuse cliente=127\\.0\\.0\\.1 id=([0-9A-F]{8}) "
       "us=[0-9]+ estado=422 resultado=rechazo motivo=\"Sentencia no permitida para el "
       "proveedor Refuse: authorizer denied\"$"},
      {"internal fault",
       "^error api llamada=callMethod destino=Boom cliente=127\\.0\\.0\\.1 "
       "id=([0-9A-F]{8}) us=[0-9]+ estado=500 resultado=error motivo=\".+\"$"},
      {"wrong password",
       "^aviso api llamada=signOn destino=- cliente=127\\.0\\.0\\.1 "
       "id=([0-9A-F]{8}) us=[0-9]+ estado=401 resultado=rechazo motivo="},
  };
  std::set<std::string> ids;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    std::smatch form;
    ASSERT_TRUE(std::regex_search(lines[i], form, std::regex(expected[i].form))) << lines[i];
    ids.insert(form[1]);
    for (const char* secret :
         {"demo\"", "clave-erronea", "VALOR-SECRETO", RecordingAppServer::kToken})
      EXPECT_EQ(lines[i].find(secret), std::string::npos) << lines[i];
  }
  EXPECT_EQ(ids.size(), lines.size()) << "one id per request";
  // The internal fault's own text is for the log only, on the line whose id its answer gave
  // as the reference.
  EXPECT_NE(lines[3].find(RecordingAppServer::kSecret), std::string::npos) << lines[3];
  EXPECT_NE(WithoutFaultReference(" (referencia " + faultReference + ")"), faultReference);
  EXPECT_NE(lines[3].find(" id=" + faultReference + " "), std::string::npos) << lines[3];
}

// With /health served, so that its method and its neighbours are refused too.
TEST_F(HttpTransport, RequestsNoClientSendsAreRefusedPlainly) {
  HttpServerOptions options;
  options.healthCheck = [] {};
  start(std::move(options));
  RawHttp raw;
  struct Case {
    const char* name;
    const char* method;
    std::string path;
    std::string body;
    std::string header;
    long status;
    const char* message;
  };
  // A GET is refused for its method anywhere but on exactly /health, so /health/database gives
  // 405. A POST on an unknown path gives 404, but on /health, a known path, 405.
  const Case cases[] = {
      {"not a POST", "GET", "/api/v1/signOn", "", "", 405, "Método no permitido"},
      {"unknown call", "POST", "/api/v1/dropTables", "{}", "Authorization: Bearer x", 404,
       "Llamada desconocida"},
      {"body that is not JSON", "POST", "/api/v1/signOn", "{\"user\":", "", 400,
       "Solicitud mal formada"},
      {"body of the wrong shape", "POST", "/api/v1/getRecords", R"({"provider":1})",
       "Authorization: Bearer " + kToken, 400, "Solicitud mal formada"},
      {"token in the wrong form", "POST", "/api/v1/signOff", "{}", "Authorization: Basic abc", 401,
       "Falta la sesión en la solicitud"},
      {"declared body over the limit", "POST", "/api/v1/signOn", std::string(70000, ' '), "", 413,
       "La solicitud excede el tamaño permitido"},
      {"POST on /health", "POST", "/health", "{}", "", 405, "Método no permitido"},
      {"GET below /health", "GET", "/health/database", "", "", 405, "Método no permitido"},
      {"POST on a path outside the API", "POST", "/status", "{}", "", 404, "Llamada desconocida"},
  };
  for (const auto& c : cases) {
    RawHttp::Answer answer = raw.send(c.method, at(c.path), c.body, c.header);
    EXPECT_EQ(answer.status, c.status) << c.name;
    // The whole body is compared, so a refusal without a reason must leave that field out and not
    // send it empty.
    EXPECT_EQ(answer.body, std::string(R"({"error":{"message":")") + c.message + "\"}}") << c.name;
  }
}

TEST_F(HttpTransport, ARefusalsReasonIsOnTheWireBesideItsMessage) {
  RawHttp::Answer answer =
      RawHttp().send("POST", url("execute"), R"({"provider":"Taken","commandText":"","params":[]})",
                     std::string("Authorization: Bearer ") + kToken);
  // The conflict status and the reason let a client tell a taken number from other refusals
  // without reading the message.
  EXPECT_EQ(answer.status, 409);
  EXPECT_EQ(answer.body, std::string(R"({"error":{"message":")") +
                             RecordingAppServer::kTakenMessage + R"(","reason":"number-taken"}})");
}

// A check that raises with the driver's own text, as an unreachable database does.
void Unreachable() { throw std::runtime_error("cannot connect: host=db.internal port=5432"); }

TEST_F(HttpTransport, HealthAnswersFromTheDatabaseCheckWithoutASession) {
  struct Case {
    const char* name;
    std::function<void()> check;
    long status;
    const char* body;
    const char* severity;
    const char* logged;
  };
  const Case cases[] = {
      {"database answers", [] {}, 200, R"({"status":"up"})", "info ", "estado=200 resultado=ok"},
      {"database unreachable", Unreachable, 503, R"({"status":"down"})", "error ",
       "estado=503 resultado=error motivo=\"cannot connect: host=db.internal port=5432\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpServerOptions options;
    options.healthCheck = c.check;
    start(std::move(options));
    const size_t before = logLines(0).size();
    RawHttp raw;
    for (long request = 0; request < 2; ++request) {
      RawHttp::Answer answer = raw.send("GET", at("/health"), "");
      EXPECT_EQ(answer.status, c.status);
      EXPECT_EQ(answer.body, c.body);
      EXPECT_EQ(answer.contentType, "application/json");
      EXPECT_EQ(answer.newConnections, request == 0) << "a polling monitor keeps its connection";
    }
    const auto lines = logLines(before + 2);
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(
        lines.back().rfind(c.severity + std::string("api llamada=/health destino=- cliente="), 0),
        0u)
        << lines.back();
    EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
  }
}

// The server from SetUp has no health check, so /health gets no special treatment.
TEST_F(HttpTransport, WithoutAHealthCheckAGetOnHealthIsRefusedAsAnyGet) {
  RawHttp::Answer answer = RawHttp().send("GET", at("/health"), "");
  EXPECT_EQ(answer.status, 405);
  EXPECT_EQ(answer.body, R"({"error":{"message":"Método no permitido"}})");
}

TEST_F(HttpTransport, ConnectionIsKeptAliveBetweenCalls) {
  RawHttp raw;
  std::string body = R"({"alias":"A","user":"DEMO","password":"demo"})";
  // The first call must open exactly one connection; without that, the zeros expected below would
  // prove nothing.
  EXPECT_EQ(raw.send("POST", url("signOn"), body).newConnections, 1);
  for (int i = 0; i < 3; ++i) {
    RawHttp::Answer answer = raw.send("POST", url("signOn"), body);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.newConnections, 0) << "call " << i << " opened a new connection";
  }
}

// Client t sends t parameters, all holding the call number i, and gets a row for each. For t = 3
// and i = 7 the answer must have three rows with 7 in the last, so an answer meant for another
// client or an earlier call is noticed.
TEST_F(HttpTransport, ConcurrentClientsGetTheirOwnAnswers) {
  constexpr int kThreads = 12;
  constexpr int kCalls = 40;
  std::vector<std::future<int>> done;
  for (int t = 0; t < kThreads; ++t)
    done.push_back(std::async(std::launch::async, [&, t] {
      auto remote = client();
      int right = 0;
      for (int i = 0; i < kCalls; ++i) {
        std::vector<ParamValue> params(static_cast<size_t>(t),
                                       {"P", TFieldType::ftInteger, Variant(int32_t{i})});
        DataPacket packet = remote->getRecords(kToken, "DtsPNmPledu", u"Q", params);
        // Adds 1 for a right answer. Client 0 gets no rows, so its value is not read: the row
        // index would be -1.
        right += packet.rowCount() == static_cast<size_t>(t) &&
                 (t == 0 || packet.value(t - 1, 1).toInt() == i);
      }
      return right;
    }));
  // Waits for each client and raises again here whatever its thread threw.
  for (auto& f : done) EXPECT_EQ(f.get(), kCalls);
}

TEST_F(HttpTransport, LostServerIsAConnectionLostError) {
  auto remote = client();
  EXPECT_EQ(remote->execute(kToken, "DtsPTrabajo", u"X", {}, {}), 100);
  server_->stop();
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      remote->execute(kToken, "DtsPTrabajo", u"X", {}, {});
      ADD_FAILURE() << "a stopped server answered";
    } catch (const EConnectionLost& e) {
      EXPECT_EQ(e.Message().toUtf8(), "Se perdió la conexión con el servidor de aplicaciones");
    }
  }
}

TEST_F(HttpTransport, StopFinishesTheRequestUnderWayAndRefusesNewConnections) {
  auto holder = client();
  auto held = std::async(std::launch::async,
                         [&] { return holder->execute(kToken, "Hold", u"ABC", {}, {}); });
  app_.waitUntilHeld();
  auto stopped = std::async(std::launch::async, [&] { server_->stop(); });
  // Once quiesced, a new connection is refused while the held request still runs.
  bool refused = false;
  for (int i = 0; i < 500 && !refused; ++i) {
    try {
      client()->signOn({"ZUVARARU", "DEMO", "demo"});
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } catch (const EConnectionLost&) {
      refused = true;
    }
  }
  EXPECT_TRUE(refused);
  app_.release();
  EXPECT_EQ(held.get(), 300);
  stopped.get();
}

TEST(HttpTransportTls, VerifiedCertificateWorksAndAnUnknownOneIsRefused) {
  TestCertificate certificate;
  RecordingAppServer app;
  RequestLog log([](const std::string&) {});
  HttpServerOptions options;
  options.tlsCertPem = certificate.certPem();
  options.tlsKeyPem = certificate.keyPem();
  HttpServer server(app, options, log);

  HttpClientOptions trusted;
  trusted.tls = true;
  trusted.server = "127.0.0.1:" + std::to_string(server.port());
  trusted.caFile = certificate.certFile();
  EXPECT_EQ(HttpAppServer(trusted).signOn({"Z", "DEMO", "demo"}).token, kToken);
  HttpClientOptions byName = trusted;
  byName.server = "localhost:" + std::to_string(server.port());
  EXPECT_EQ(HttpAppServer(byName).execute(kToken, "P", u"AB", {}, {}), 200);

  HttpClientOptions untrusted = trusted;
  untrusted.caFile.clear();
  EXPECT_EQ(MessageOf([&] {
              HttpAppServer(untrusted).signOn({"Z", "DEMO", "demo"});
            }),
            "No se pudo verificar el certificado del servidor de aplicaciones");

  HttpClientOptions plain = trusted;
  plain.tls = false;
  plain.totalTimeoutMs = 3000;
  EXPECT_THROW(HttpAppServer(plain).signOn({"Z", "DEMO", "demo"}), EConnectionLost);
}

TEST(HttpServerStart, UnusableSettingsAreRefusedWithTheirReason) {
  RecordingAppServer app;
  RequestLog log([](const std::string&) {});
  HttpServerOptions taken;
  // Holds its port for the whole test, so that the case of the port in use has one to collide
  // with.
  HttpServer first(app, taken, log);
  struct Case {
    const char* name;
    HttpServerOptions options;
    std::string message;
  };
  HttpServerOptions busy;
  busy.port = first.port();
  HttpServerOptions badHost;
  // The invalid top-level domain is reserved and does not resolve.
  badHost.host = "no-such-host.invalid";
  HttpServerOptions halfTls;
  // Not a certificate either, yet the message expected is about the missing half: the pair is
  // checked before its contents.
  halfTls.tlsCertPem = "x";
  HttpServerOptions badPem;
  // With both halves present the pair check passes and starting fails on the contents. The message
  // names port 0, the one asked for, as none was assigned.
  badPem.tlsCertPem = "not a certificate";
  badPem.tlsKeyPem = "not a key";
  const Case cases[] = {
      {"port in use", busy,
       "No se pudo iniciar el servidor HTTP en 127.0.0.1:" + std::to_string(first.port())},
      {"unknown host", badHost, "Dirección de escucha no válida: no-such-host.invalid:0"},
      {"certificate without key", halfTls, "Se necesitan el certificado y la clave TLS"},
      {"certificate not PEM", badPem, "No se pudo iniciar el servidor HTTP en 127.0.0.1:0"},
  };
  // The constructor itself starts the server, so building a temporary is enough to get the error.
  for (const auto& c : cases)
    EXPECT_EQ(MessageOf([&] { HttpServer(app, c.options, log); }), c.message) << c.name;
}

}  // namespace

}  // namespace zuvararu::http
