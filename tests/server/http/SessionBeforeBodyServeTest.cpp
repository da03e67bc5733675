// The session is checked before the body is read, through a serve process on each back-end:
// a request without a valid session (none, a forged token, a signed-off one) whose body
// is malformed, deeply nested or a long array is answered 401 with nothing of the body
// decoded (the log names no provider and no malformed body), while a signed request with
// a malformed body is answered 400 and a well-formed one is served.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/remote/http/HttpAppServer.h"
#include "tests/server/http/RawHttp.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

using yanuva::transport::HttpClientOptions;

using yanuva::transport::HttpAppServer;

namespace {

// Sends hand-made bodies to a running server and compares status and whole answer body, so that
// the order of the session check and the decoding shows from outside. The fixture prepares a demo
// database and a server for each test; HttpAppServer signs on and off and makes the well-formed
// calls, while RawHttp sends what that client would not produce. One test uses bad tokens and
// expects 401 and a log without traces of the bodies. The other sends the same broken bodies with
// a good token and expects 400, which shows that the token alone makes the difference.
constexpr const char* kNoSession = "Falta la sesión en la solicitud";
constexpr const char* kExpired = "La sesión expiró; vuelva a ingresar";
constexpr const char* kMalformed = "Solicitud mal formada";

// The message goes in unescaped, so it must hold no quote or backslash. The result is compared as
// exact text: an extra member such as a reason, or a space, would fail the test.
std::string ErrorBody(const std::string& message) {
  return R"({"error":{"message":")" + message + "\"}}";
}

// Bodies that are costly or impossible to decode, each behind well-formed leading members.
std::string DeeplyNested() {
  // The brackets balance, 20000 opening and 20000 closing, so the text is valid JSON and its depth
  // is the only difficulty.
  constexpr int kDepth = 20000;
  return R"({"provider":"DtsPEmpresa","commandText":"","params":)" + std::string(kDepth, '[') +
         std::string(kDepth, ']') + "}";
}

std::string LongArray() {
  std::string body = R"({"provider":"DtsPEmpresa","commandText":"","params":[0)";
  // The first 0 is already in the text, so the array ends up with 25001 elements.
  for (int i = 0; i < 25000; ++i) body += ",0";
  return body + "]}";
}

// These three stop where a value or an element is due, so parsing fails only at the end, after the
// provider or method name has gone by. A decoder that got that far could have logged the name.
const std::string kBrokenRead = R"({"provider":"DtsPEmpresa","commandText":)";
const std::string kBrokenChange = R"({"provider":"DtsPNotas","change":{"kind":)";
const std::string kBrokenMethod = R"({"name":"BuscarPathProgramaArreglo","args":[)";

class SessionBeforeBodyServeTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("yanuva-session-probe-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir_);
    db_ = std::make_unique<TestDatabase>(GetParam());
    // Set before the child processes start so that they inherit it; the tests sign on with this
    // same password.
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    ASSERT_EQ(RunServerCommand({"init", "--database", db_->url(), "--demo"}, dir_ + "/init.log"),
              0);
    // Port 0 lets the system pick a free port, which waitForPort then reports; 0 from it counts as
    // a failed start.
    serve_ = std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
        dir_ + "/serve.log");
    const int port = serve_->waitForPort();
    ASSERT_NE(port, 0) << serve_->log();
    address_ = "127.0.0.1:" + std::to_string(port);
  }
  void TearDown() override {
    // The server goes before the directory that holds its log, and before the database, which
    // lives until the fixture is destroyed.
    serve_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::unique_ptr<HttpAppServer> client() const {
    HttpClientOptions options;
    options.server = address_;
    options.totalTimeoutMs = 20000;
    return std::make_unique<HttpAppServer>(options);
  }
  std::string url(const std::string& call) const {
    return "http://" + address_ + "/api/v1/" + call;
  }

  std::string dir_;
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ServeProcess> serve_;
  std::string address_;
};

TEST_P(SessionBeforeBodyServeTest, AnUnsignedRequestIsRefusedBeforeItsBodyIsDecoded) {
  auto remote = client();
  const std::string ended = remote->signOn({"ZUVARARU", "DEMO", "demo"}).token;
  remote->signOff(ended);
  const std::string forged(64, 'a');

  struct Case {
    const char* name;
    const char* call;
    std::string token;  // empty: no Authorization header
    std::string body;
    const char* message;
  };
  const Case cases[] = {
      {"no token, deeply nested parameters", "getRecords", "", DeeplyNested(), kNoSession},
      {"forged token, deeply nested parameters", "execute", forged, DeeplyNested(), kExpired},
      {"forged token, long array of parameters", "getRecords", forged, LongArray(), kExpired},
      {"forged token, broken statement", "getRecords", forged, kBrokenRead, kExpired},
      {"signed-off token, broken change", "applyChange", ended, kBrokenChange, kExpired},
      {"signed-off token, broken method call", "callMethod", ended, kBrokenMethod, kExpired},
      {"no token, not JSON at all", "applyChange", "", "{{{", kNoSession},
  };
  RawHttp raw;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RawHttp::Answer answer = raw.send(
        "POST", url(c.call), c.body, c.token.empty() ? "" : "Authorization: Bearer " + c.token);
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.body, ErrorBody(c.message));
  }
  const std::string log = serve_->log();
  EXPECT_EQ(log.find(kMalformed), std::string::npos) << log;
  EXPECT_EQ(log.find("destino=Dts"), std::string::npos) << log;
  EXPECT_EQ(log.find("destino=Buscar"), std::string::npos) << log;
}

TEST_P(SessionBeforeBodyServeTest, ASignedRequestWithAMalformedBodyIsRefusedAsMalformed) {
  auto remote = client();
  const std::string token = remote->signOn({"ZUVARARU", "DEMO", "demo"}).token;

  struct Case {
    const char* name;
    const char* call;
    std::string body;
  };
  const Case cases[] = {
      {"broken statement", "getRecords", kBrokenRead},
      {"broken change", "applyChange", kBrokenChange},
      {"broken method call", "callMethod", kBrokenMethod},
      {"parameters of the wrong shape", "execute",
       R"({"provider":"DtsPEmpresa","commandText":"","params":7})"},
  };
  RawHttp raw;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RawHttp::Answer answer =
        raw.send("POST", url(c.call), c.body, "Authorization: Bearer " + token);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, ErrorBody(kMalformed));
  }
  // Also shows that the text whose absence the other test checks does reach the log when a body is
  // decoded.
  EXPECT_NE(serve_->log().find(kMalformed), std::string::npos);

  // The check before decoding lets a good session's request through.
  EXPECT_EQ(
      remote->getRecords(token, "DtsPEmpresa", u"SELECT COD_EMPR FROM GN_EMPRE", {}).rowCount(),
      static_cast<size_t>(*db_->scalar("SELECT COUNT(*) FROM GN_EMPRE")));
}

// The back-end name becomes part of the test name, where only letters, digits and underscores are
// allowed.
INSTANTIATE_TEST_SUITE_P(Backends, SessionBeforeBodyServeTest,
                         ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu::http
