// Every answer is bounded while its rows are read: too many rows, too many bytes, or a
// client statement past the statement time limit is refused with its own text, the
// server's memory stays bounded, and the next request on the same connection is answered.
// On both back-ends, with small limits.

#include <fstream>
#include <string>

#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

constexpr const char* kTooMuch =
    "La consulta devuelve demasiados datos; restrinja los criterios de búsqueda.";
constexpr const char* kTooSlow =
    "La consulta tardó demasiado; restrinja los criterios de búsqueda.";

// 100 more employees of company 7, numbered 1000 to 1099.
std::string Employees() {
  std::string sql;
  for (int i = 1000; i < 1100; ++i)
    sql +=
        "INSERT INTO BI_EMPLE VALUES (7, " + std::to_string(i) + ", 'Nombre', 'Apellido', NULL);\n";
  return sql;
}

// Every company's logo of 3 MiB, near the largest value a database value may hold; client
// statements can make no large value of their own.
constexpr int kLogoBytes = 3 * 1024 * 1024;
std::string LargeLogos(const std::string& backend) {
  const std::string n = std::to_string(kLogoBytes);
  return "UPDATE GN_EMPRE SET BMP_REPO = " +
         (backend == "sqlite" ? "zeroblob(" + n + ")" : "decode(repeat('00', " + n + "), 'hex')") +
         ";";
}

// Kibibytes from a line of /proc/self/status ("VmHWM:   12345 kB").
long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
  return -1;
}

class AnswerLimitTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    db_->exec(Employees());
    db_->exec(LargeLogos(GetParam()));
    // ANA reads the logos of three companies.
    db_->exec("INSERT INTO ZR_USER_COMPANIES VALUES ('ANA', 9);");
    AppServerOptions options;
    options.clock = [this] { return now_; };
    options.maxAnswerRows = 500;
    options.maxAnswerBytes = 4 * 1024 * 1024;
    // Long enough for the rows of logos to reach the byte limit first on a loaded machine;
    // the four-way self-join takes far longer.
    options.statementTimeoutMs = 1000;
    server_ = OpenAppServer(db_->url(), options);
    token_ = signOn("ANA", "clave secreta");
  }
  std::string refusal(const std::string& text, const char* provider = "DtsPTemporal") {
    return MessageOf([&] { get(provider, text); });
  }
};

TEST_P(AnswerLimitTest, AnAnswerPastALimitIsRefused) {
  const struct {
    const char* label;
    std::string sql;
    const char* message;
    const char* provider = "DtsPTemporal";
  } cases[] = {
      {"as many rows as allowed",
       "SELECT a.COD_EMPL FROM BI_EMPLE a, BI_EMPLE b WHERE a.COD_EMPR = 7 AND b.COD_EMPR = 7"
       " AND a.COD_EMPL >= 1000 AND b.COD_EMPL BETWEEN 1000 AND 1004",
       ""},
      {"one row too many",
       "SELECT a.COD_EMPL FROM BI_EMPLE a, BI_EMPLE b WHERE a.COD_EMPR = 7 AND b.COD_EMPR = 7"
       " AND a.COD_EMPL >= 1000 AND b.COD_EMPL BETWEEN 1000 AND 1004 UNION ALL SELECT 1 FROM "
       "BI_EMPLE"
       " WHERE COD_EMPR = 7 AND COD_EMPL = 123",
       kTooMuch},
      {"a cross join of many rows", "SELECT a.NOM_EMPL FROM BI_EMPLE a, BI_EMPLE b", kTooMuch},
      {"one logo", "SELECT BMP_REPO FROM GN_EMPRE WHERE COD_EMPR = 7", "", "DtsPEmpresa"},
      {"few rows of large logos", "SELECT BMP_REPO FROM GN_EMPRE", kTooMuch, "DtsPEmpresa"},
      {"one row of two large logos",
       "SELECT A.BMP_REPO, B.BMP_REPO AS B FROM GN_EMPRE A, GN_EMPRE B WHERE A.COD_EMPR = 7 AND "
       "B.COD_EMPR = 7",
       kTooMuch, "DtsPEmpresa"},
      {"a four-way self-join past the time limit",
       "SELECT COUNT(*) AS N FROM BI_EMPLE a, BI_EMPLE b, BI_EMPLE c, BI_EMPLE d", kTooSlow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(refusal(c.sql, c.provider), c.message);
    // The connection that refused answers the next request.
    EXPECT_EQ(get("DtsPTemporal", "SELECT COUNT(*) AS N FROM NM_CONCE").value(0, 0), Int(2));
  }
}

TEST_P(AnswerLimitTest, TheServerOwnStatementsAreBoundedToo) {
  // The history provider is the server's own statement.
  for (int i = 0; i < 600; ++i)
    db_->exec(
        "INSERT INTO ZR_CHANGE_LOG (TABLE_NAME, COD_EMPR, RECORD_KEY, USER_CODE, "
        "CHANGE_TIME, CHANGE_KIND) VALUES ('NM_PLEDU', 7, '1', 'ANA', "
        "'2024-01-01 00:00:00.000', 'M')");
  EXPECT_EQ(MessageOf([&] {
              get("DtsPHistorial", "",
                  {{"CODEMPR", TFieldType::ftSmallint, Small(7)},
                   {"TABLA", TFieldType::ftString, Text("NM_PLEDU")},
                   {"LLAVE", TFieldType::ftString, Text("1")}});
            }),
            kTooMuch);
}

// A huge answer with the default bounds: refused while read, the process's peak memory
// stays far below the answer's size (243 logos, about 760 MB unbounded).
TEST_P(AnswerLimitTest, AHugeAnswerKeepsMemoryBounded) {
  server_ = OpenAppServer(db_->url(), AppServerOptions{.clock = [this] { return now_; }});
  token_ = signOn("ANA", "clave secreta");
  std::ofstream reset("/proc/self/clear_refs");
  reset << "5";  // the peak starts again from the memory in use now
  reset.close();
  if (!reset) GTEST_SKIP() << "the peak memory cannot be reset here";
  const long before = StatusKiB("VmRSS");
  EXPECT_EQ(refusal("SELECT A.BMP_REPO FROM GN_EMPRE A, GN_EMPRE B, GN_EMPRE C, GN_EMPRE D, "
                    "GN_EMPRE E",
                    "DtsPEmpresa"),
            kTooMuch);
  const long grown = StatusKiB("VmHWM") - before;
  EXPECT_LT(grown, 200L * 1024) << grown << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Backends, AnswerLimitTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
