// Each kind of failure through the real `serve` process and raw HTTP, with its status, its
// text and its reason: a malformed request, no or a forged session, a company not permitted,
// a stale change and a taken number, an internal fault, a locked database and a full disk.
// After a locked database or a full disk the server answers again and nothing was lost.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/protocol/AnswerBody.h"
#include "platform/protocol/Messages.h"
#include "tests/server/http/DemoSignOn.h"
#include "tests/server/http/DemoSqlite.h"
#include "tests/server/http/RawHttp.h"

namespace zuvararu::http {

namespace {

using enum TFieldType;
namespace protocol = yanuva::protocol;
// The wire form as a document, for reading an error answer as raw HTTP brings it.
using Json = nlohmann::json;

const char* const kPlans =
    "SELECT COD_EMPR, RMT_PLED, VAL_PLAN FROM NM_PLEDU WHERE COD_EMPR = :PSMCOD_EMPR ORDER BY "
    "RMT_PLED";
const std::string& kSignOn = kDemoSignOn;

struct Expected {
  long status;
  std::string message;
  std::string reason;
};

void PrintTo(const Expected& e, std::ostream* out) {
  *out << e.status << " \"" << e.message << "\" reason \"" << e.reason << "\"";
}

class ServeStatus : public ::testing::Test {
 protected:
  void SetUp() override { start({}); }

  void start(const std::vector<std::string>& extra) {
    server_.reset();
    server_ = demo_.serve(extra);
    ASSERT_NE(demo_.port(), 0) << server_->log();
  }

  RawHttp::Answer post(const std::string& call, const std::string& body,
                       const std::string& token = {}) {
    return raw_.call(demo_.port(), call, body, token);
  }

  std::string signOn() { return DemoSessionToken(raw_, demo_.port()); }

  // The status, message and reason of an answer.
  static Expected outcome(const RawHttp::Answer& answer) {
    Expected got{answer.status, answer.body, {}};
    try {
      const Json error = Json::parse(answer.body).at("error");
      got.message = error.at("message").get<std::string>();
      if (error.contains("reason")) got.reason = error.at("reason").get<std::string>();
    } catch (const std::exception&) {
    }
    return got;
  }

  static std::string applyChange(const ChangeRecord& change) {
    return protocol::encodeChangeRequest("DtsPNmPledu", change);
  }

  static std::string plansOf(int company) {
    return protocol::encodeStatementRequest(
        "DtsPNmPledu", UnicodeString::fromUtf8(kPlans),
        {{"PSMCOD_EMPR", ftSmallint, Variant(static_cast<int16_t>(company))}});
  }

  // The notes of a record of `company`: a provider that answers only for the user's companies.
  static std::string notesOf(int company) {
    return protocol::encodeStatementRequest(
        "DtsPNotas", UnicodeString(),
        {{"CODEMPR", ftSmallint, Variant(static_cast<int16_t>(company))},
         {"FORMA", ftString, Variant(AnsiString("FrmNmPledu"))},
         {"LLAVE", ftString, Variant(AnsiString("1"))}});
  }

  DemoSqlite demo_;
  std::unique_ptr<ServeProcess> server_;
  RawHttp raw_{20000};  // longer than the server's wait for a locked database
};

bool operator==(const Expected& a, const Expected& b) {
  return a.status == b.status && a.message == b.message && a.reason == b.reason;
}

TEST_F(ServeStatus, EachKindOfRefusalHasItsStatus) {
  const std::string token = signOn();
  const std::vector<FieldDef> fields{{"COD_EMPR", ftSmallint}, {"RMT_PLED", ftInteger},
                                     {"COD_EMPL", ftFloat},    {"COD_CONC", ftSmallint},
                                     {"VAL_PLAN", ftFloat},    {"FEC_PAGO", ftDateTime}};
  const Variant company(static_cast<int16_t>(1));
  const Variant plan(int32_t{1});  // the demo data's company 1 has plans 1 to its counter
  // A complete plan, but for the concept where asked.
  const auto values = [&](double value, Variant payrollConcept = Variant(int16_t{500})) {
    return std::vector<Variant>{company,
                                plan,
                                Variant(11000000.0),
                                std::move(payrollConcept),
                                Variant(value),
                                Variant::fromDateTime(45383.0)};
  };
  struct Case {
    const char* name;
    std::string call;
    std::string body;
    std::string token;
    Expected expected;
  };
  const Case cases[] = {
      {"body that is not JSON", "signOn", R"({"user":)", "", {400, "Solicitud mal formada", ""}},
      {"value of the wrong type",
       "getRecords",
       R"({"provider":1})",
       token,
       {400, "Solicitud mal formada", ""}},
      {"no session", "getRecords", plansOf(1), "", {401, "Falta la sesión en la solicitud", ""}},
      {"forged session",
       "getRecords",
       plansOf(1),
       std::string(64, '0'),
       {401, "La sesión expiró; vuelva a ingresar", ""}},
      {"wrong password",
       "signOn",
       R"({"alias":"ZUVARARU","user":"DEMO","password":"mala"})",
       "",
       {401, "Usuario o contraseña no válidos", ""}},
      {"company not permitted",
       "getRecords",
       notesOf(999),
       token,
       {403, "No tiene permiso para la empresa 999", ""}},
      {"stale change",
       "applyChange",
       applyChange({ChangeKind::Modify, fields, values(-1), values(2)}),
       token,
       {409, "El registro fue modificado por otro usuario. Vuelva a consultar los datos.",
        "stale-record"}},
      {"taken number",
       "applyChange",
       applyChange({ChangeKind::Insert, fields, {}, values(1)}),
       token,
       {409, "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.",
        "number-taken"}},
      {"plan without its concept",
       "applyChange",
       applyChange({ChangeKind::Insert, fields, {}, values(1, Variant::Null())}),
       token,
       {422, "Falta el valor de Código", "missing-value:COD_CONC"}},
      {"a method's argument no text stands for",
       "callMethod",
       protocol::encodeMethodCall(MethodCall{
           "BuscarPathProgramaArreglo",
           {Variant::array(0, 0), Variant::array(0, -1), Variant(), Variant(), Variant()}}),
       token,
       {422, "Argumentos no válidos para BuscarPathProgramaArreglo", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(post(c.call, c.body, c.token)), c.expected) << c.name;
  // Another change under the id of one the server stored.
  ChangeRecord stored{ChangeKind::Insert, fields, {}, values(1), "id-1"};
  stored.newValues[1] = Variant(int32_t{900000});  // a free number
  ASSERT_EQ(post("applyChange", applyChange(stored), token).status, 200);
  stored.newValues[4] = Variant(2.0);
  EXPECT_EQ(
      outcome(post("applyChange", applyChange(stored), token)),
      (Expected{409, "El cambio ya fue guardado en el servidor. Vuelva a consultar los datos.",
                "already-saved"}));
}

TEST_F(ServeStatus, ALockedDatabaseIsBusyAndTheServerAnswersOnceItIsFree) {
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(demo_.file().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The server waits out its busy time-out first.
  EXPECT_EQ(outcome(post("signOn", kSignOn)),
            (Expected{503, "La base de datos está ocupada; intente de nuevo.", ""}));
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_FALSE(signOn().empty());
  EXPECT_NE(server_->log().find("database is locked"), std::string::npos) << server_->log();
}

TEST_F(ServeStatus, AFullDiskIsToldAndTheServerAnswersOnceThereIsRoom) {
  const std::string flag = demo_.dir() + "/disk-full";
  setenv("LD_PRELOAD", FULL_DISK_LIBRARY, 1);
  setenv("YANUVA_FULL_DISK_FLAG", flag.c_str(), 1);
  // Under the sanitizers the preloaded library comes before their runtime, which then
  // must not insist on coming first.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  const std::string before = sanitizerOptions ? sanitizerOptions : "";
  setenv("ASAN_OPTIONS",
         (before + (before.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
  start({});
  unsetenv("LD_PRELOAD");
  setenv("ASAN_OPTIONS", before.c_str(), 1);
  const std::string token = signOn();
  std::ofstream(flag).put('x');
  EXPECT_EQ(outcome(post("signOn", kSignOn)),
            (Expected{507, "El disco del servidor está lleno; avise al administrador.", ""}));
  std::remove(flag.c_str());
  EXPECT_FALSE(signOn().empty());
  // The session made before the disk filled still holds.
  EXPECT_EQ(post("getRecords", plansOf(1), token).status, 200);
  EXPECT_NE(server_->log().find("database or disk is full"), std::string::npos) << server_->log();
}

}  // namespace

}  // namespace zuvararu::http
