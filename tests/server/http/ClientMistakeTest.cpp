// A client's mistake is answered with its 4xx and a clear text, never as the server's own
// fault: a value past the database's bounds, a function the database will not run in a
// client's statement, a sign-off on connections the database ended. On both back-ends,
// through the server core and the HTTP layer's mapping of its errors.

#include <limits>
#include <string>

#include "server/http/ErrorAnswer.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

using enum TFieldType;

// The HTTP status and text a call's failure is answered with; 200 when it did not fail.
struct Answered {
  int status = 200;
  std::string message;
};

template <typename F>
Answered AnswerOf(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    const http::ErrorAnswer answer = http::ErrorAnswer::of(e);
    return {answer.status, answer.message.toUtf8()};
  }
  return {};
}

class ClientMistakeTest : public ServerTest {
 protected:
  bool postgres() const { return GetParam() == "postgresql"; }
};

TEST_P(ClientMistakeTest, AStatementPastTheDatabasesBoundsIsRefused) {
  const std::string bounds =
      "Un valor de la sentencia excede los límites de la base de datos para el proveedor "
      "DtsPTemporal";
  const struct {
    const char* label;
    std::string sql;
    std::vector<ParamValue> params;
    bool sqliteOnly;
  } cases[] = {
      // SQLite holds a value to 4 MiB; PostgreSQL's 1 GiB is past what a request may carry.
      {"a text longer than the database's longest",
       "SELECT COD_CONC FROM NM_CONCE WHERE NOM_CONC = :A",
       {{"A", ftString, Variant(AnsiString(std::string(5 << 20, 'x')))}},
       true},
      {"a number past its type",
       postgres() ? "SELECT COD_CONC FROM NM_CONCE WHERE COD_CONC = CAST(-1e308 AS SMALLINT)"
                  : "SELECT abs(-9223372036854775807 - 1) AS N FROM NM_CONCE WHERE COD_EMPR = 7",
       {},
       false},
  };
  for (const auto& c : cases) {
    if (c.sqliteOnly && postgres()) continue;
    SCOPED_TRACE(c.label);
    const Answered answered = AnswerOf([&] { get("DtsPTemporal", c.sql, c.params); });
    EXPECT_EQ(answered.status, 422);
    EXPECT_EQ(answered.message, bounds);
  }
}

// PostgreSQL infers a parameter's type from the column it meets.
TEST_P(ClientMistakeTest, AParameterPastItsColumnsTypeIsRefused) {
  const Answered answered = AnswerOf([&] {
    get("DtsPTemporal", "SELECT COD_CONC FROM NM_CONCE WHERE COD_CONC = :P",
        {{"P", ftFloat, Float(-1e308)}});
  });
  if (!postgres()) {
    EXPECT_EQ(answered.status, 200);  // SQLite compares the two as numbers
    return;
  }
  EXPECT_EQ(answered.status, 422);
  EXPECT_EQ(answered.message,
            "Un valor de la sentencia excede los límites de la base de datos para el proveedor "
            "DtsPTemporal");
}

TEST_P(ClientMistakeTest, AStatementTheDatabaseWillNotRunInAQueryIsNotAllowed) {
  if (!postgres()) GTEST_SKIP() << "query_to_xml is PostgreSQL's";
  const Answered answered = AnswerOf([&] {
    get("DtsPTemporal",
        "SELECT query_to_xml('SET work_mem = ''1GB''', true, true, '') AS N FROM NM_CONCE");
  });
  EXPECT_EQ(answered.status, 422);
  EXPECT_EQ(answered.message, "Sentencia no permitida para el proveedor DtsPTemporal");
}

// The database ended every connection of the server (a restart): each sign-off still ends its
// session.
TEST_P(ClientMistakeTest, SignOffsAfterTheDatabaseEndedItsConnectionsEndTheirSessions) {
  if (!postgres()) GTEST_SKIP() << "a SQLite database is a file: no connection to lose";
  const std::string second = signOn("ANA", "clave secreta");
  db_->exec(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database()"
      " AND pid <> pg_backend_pid()");
  for (const std::string& token : {token_, second}) {
    const Answered answered = AnswerOf([&] { server_->signOff(token); });
    EXPECT_EQ(answered.status, 200) << answered.message;
  }
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_SESSIONS"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ClientMistakeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
