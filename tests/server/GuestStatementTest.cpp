// The statement checker alone: what a client's text may hold, read before any database.
// The module's own statements pass (the statement coverage test checks every one sent);
// here the edges of what is allowed and each way out of it, by name.

#include <gtest/gtest.h>

#include <string>

#include "server/ClientStatement.h"
#include "server/storage/ClientFunctions.h"

namespace zuvararu {

namespace {

struct CheckCase {
  const char* label;
  std::string sql;
  ClientRequest request;
  Access access;
  const char* refusal;  // null: allowed; else the start of the reason for the log
};

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

const CheckCase kCases[] = {
    // What the module and the suite write.
    {"a look-up with parameters", "SELECT NOM_PROT FROM NM_TPROT WHERE COD_EMPR = :A AND X = :B",
     ClientRequest::Query, Access::Lookup, nullptr},
    {"an aggregate with an alias", "select max(rmt_pled) max_rmt from nm_pledu where cod_empr = :C",
     ClientRequest::Query, Access::Plan, nullptr},
    {"a join of two tables by aliases",
     "SELECT C.NRO_CONT, B.NOM_EMPL FROM NM_CONTR C, BI_EMPLE B WHERE B.COD_EMPR = C.COD_EMPR",
     ClientRequest::Query, Access::Lookup, nullptr},
    {"query by example",
     "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7 AND (UPPER(NRO_CONT) LIKE "
     "UPPER(:QBE1) ESCAPE '!' AND VAL_PLAN >= :QBE2)",
     ClientRequest::Query, Access::Plan, nullptr},
    {"an ordered read with a trailing semicolon",
     "SELECT NRO_CONT, FEC_INGR FROM NM_CONTR ORDER BY FEC_INGR DESC;", ClientRequest::Query,
     Access::Lookup, nullptr},
    {"a sub-query, a UNION, CASE, CAST and COALESCE",
     "SELECT CASE WHEN N > 1 THEN CAST(N AS VARCHAR(10)) ELSE COALESCE(M, '-') END FROM (SELECT "
     "COUNT(DISTINCT COD_EMPL) AS N, MIN(NOM_EMPL) AS M FROM BI_EMPLE) q UNION ALL SELECT "
     "SUBSTR(NOM_EMPL, 1, 3) FROM BI_EMPLE WHERE COD_EMPL IN (SELECT COD_EMPL FROM NM_CONTR)",
     ClientRequest::Query, Access::Lookup, nullptr},
    {"the counter update the numbering sends",
     " UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI \r\n WHERE COD_EMPR = 7\r\n AND NOM_TABL = "
     "'NM_PLEDU'",
     ClientRequest::Change, Access::Counter, nullptr},
    {"its conditions the other way round",
     "update gn_cormt set rmt_maxi = 4 where nom_tabl = :T and cod_empr = :E",
     ClientRequest::Change, Access::Counter, nullptr},
    {"the counter row the numbering creates",
     "INSERT INTO GN_CORMT (NOM_TABL, COD_EMPR, RMT_MAXI) VALUES ('NM_PLEDU', :E, 1)",
     ClientRequest::Change, Access::Counter, nullptr},
    // Reads reaching out.
    {"another provider's table", "SELECT * FROM GN_CORMT", ClientRequest::Query, Access::Lookup,
     "table GN_CORMT"},
    {"a schema-qualified table", "SELECT * FROM main.BI_EMPLE", ClientRequest::Query,
     Access::Lookup, "qualified table"},
    {"a statistics view", "SELECT relname, n_live_tup FROM pg_stat_user_tables",
     ClientRequest::Query, Access::Lookup, "table PG_STAT_USER_TABLES"},
    {"a catalogue column", "SELECT reltuples FROM pg_class WHERE relname = 'bi_emple'",
     ClientRequest::Query, Access::Lookup, "table PG_CLASS"},
    {"a table function", "SELECT s FROM generate_series(1, 9) s", ClientRequest::Query,
     Access::Lookup, "function GENERATE_SERIES"},
    {"a common table expression inside", "SELECT * FROM (WITH e AS (SELECT 1) SELECT * FROM e) q",
     ClientRequest::Query, Access::Lookup, "FROM takes tables and sub-queries only"},
    {"VALUES in FROM", "SELECT * FROM (VALUES (1)) v", ClientRequest::Query, Access::Lookup,
     "FROM takes tables and sub-queries only"},
    {"too many tables",
     "SELECT 1 FROM BI_EMPLE a, BI_EMPLE b, BI_EMPLE c, BI_EMPLE d, BI_EMPLE e, BI_EMPLE f",
     ClientRequest::Query, Access::Lookup, "too many tables"},
    {"too many UNIONs", "SELECT 1 FROM BI_EMPLE" + Repeated(" UNION SELECT 1 FROM NM_CONCE", 4),
     ClientRequest::Query, Access::Lookup, "too many UNIONs"},
    // Functions and operators outside the list.
    {"replace", "SELECT replace(NOM_EMPL, 'a', 'b') FROM BI_EMPLE", ClientRequest::Query,
     Access::Lookup, "word REPLACE"},
    {"a function in a quoted name", "SELECT \"upper\"(NOM_EMPL) FROM BI_EMPLE",
     ClientRequest::Query, Access::Lookup, "function UPPER"},
    {"TRIM of a set of characters", "SELECT TRIM(NOM_EMPL, 'ab') FROM BI_EMPLE",
     ClientRequest::Query, Access::Lookup, "arguments of trim"},
    {"a keyword used as a call", "SELECT LEFT(NOM_EMPL, 2) FROM BI_EMPLE", ClientRequest::Query,
     Access::Lookup, "LEFT before '('"},
    {"a window", "SELECT COUNT(*) OVER (ORDER BY NOM_EMPL) FROM BI_EMPLE", ClientRequest::Query,
     Access::Lookup, "word OVER"},
    {"concatenation", "SELECT NOM_EMPL || APE_EMPL FROM BI_EMPLE", ClientRequest::Query,
     Access::Lookup, "operator or character |"},
    {"a regular expression", "SELECT 1 FROM BI_EMPLE WHERE NOM_EMPL ~ 'a'", ClientRequest::Query,
     Access::Lookup, "operator or character ~"},
    {"GLOB", "SELECT 1 FROM BI_EMPLE WHERE NOM_EMPL GLOB 'a*'", ClientRequest::Query,
     Access::Lookup, "word GLOB"},
    {"a PostgreSQL cast", "SELECT NOM_EMPL::text FROM BI_EMPLE", ClientRequest::Query,
     Access::Lookup, "operator or character :"},
    {"a cast to a catalogue type", "SELECT CAST('bi_emple' AS regclass) FROM BI_EMPLE",
     ClientRequest::Query, Access::Lookup, "CAST to REGCLASS"},
    {"a blob literal", "SELECT X'00' FROM BI_EMPLE", ClientRequest::Query, Access::Lookup,
     "prefixed text literal"},
    {"a dollar-quoted text", "SELECT $$a$$ FROM BI_EMPLE", ClientRequest::Query, Access::Lookup,
     "operator or character $"},
    {"the session's role", "SELECT current_user FROM BI_EMPLE", ClientRequest::Query,
     Access::Lookup, "word CURRENT_USER"},
    {"a positional placeholder", "SELECT 1 FROM BI_EMPLE WHERE COD_EMPL = ?1", ClientRequest::Query,
     Access::Lookup, "operator or character ?"},
    {"a parameter deciding a case",
     "SELECT SUM(CASE WHEN RMT_PLED = :N THEN VAL_PLAN END) AS V "
     "FROM NM_PLEDU",
     ClientRequest::Query, Access::Plan, nullptr},
    {"a parameter as a case's value", "SELECT CASE WHEN RMT_PLED > 0 THEN :BIG END FROM NM_PLEDU",
     ClientRequest::Query, Access::Plan, "parameter outside a condition"},
    {"a parameter in the answer's columns", "SELECT :BIG AS T FROM BI_EMPLE ORDER BY 1",
     ClientRequest::Query, Access::Lookup, "parameter outside a condition"},
    {"a parameter in a sub-query's columns",
     "SELECT 1 FROM BI_EMPLE WHERE NOM_EMPL IN (SELECT UPPER(:BIG) FROM NM_CONTR)",
     ClientRequest::Query, Access::Lookup, "parameter outside a condition"},
    {"a long quoted text",
     "SELECT '" + std::string(kMaxClientLiteralBytes + 1, 'x') + "' FROM BI_EMPLE",
     ClientRequest::Query, Access::Lookup, "text too long"},
    {"a long statement",
     "SELECT 1 FROM BI_EMPLE WHERE 1 = 1" + Repeated(" AND 1 = 1", kMaxClientStatementBytes / 10),
     ClientRequest::Query, Access::Lookup, "statement too long"},
    {"parentheses nested too deep",
     "SELECT " + Repeated("(", kMaxClientNesting) + "1" + Repeated(")", kMaxClientNesting) +
         " FROM BI_EMPLE",
     ClientRequest::Query, Access::Lookup, "nested too deep"},
    {"an unterminated comment", "SELECT 1 FROM BI_EMPLE /* WHERE", ClientRequest::Query,
     Access::Lookup, "unterminated comment"},
    // Counter writes in other shapes.
    {"a read sent as a change", "SELECT * FROM GN_CORMT", ClientRequest::Change, Access::Counter,
     "statement kind"},
    {"a change sent as a read",
     "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'",
     ClientRequest::Query, Access::Counter, "statement kind"},
    {"a counter write through a look-up provider",
     "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'",
     ClientRequest::Change, Access::Lookup, "table GN_CORMT"},
    {"an update of every counter of a company",
     "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7", ClientRequest::Change, Access::Counter,
     "counter write differs at the end"},
    {"a counter computed from itself",
     "UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 1 WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'",
     ClientRequest::Change, Access::Counter, "counter value"},
    {"a table name renamed",
     "UPDATE GN_CORMT SET NOM_TABL = 'NM_PLEDU_OLD' WHERE COD_EMPR = 2 AND NOM_TABL = 'NM_PLEDU'",
     ClientRequest::Change, Access::Counter, "counter write differs at NOM_TABL"},
    {"a company moved",
     "UPDATE GN_CORMT SET RMT_MAXI = 4, COD_EMPR = 8 WHERE COD_EMPR = 7 AND NOM_TABL = 'X'",
     ClientRequest::Change, Access::Counter, "counter write differs at ,"},
    {"a condition twice", "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7 AND COD_EMPR = 8",
     ClientRequest::Change, Access::Counter, "counter condition on COD_EMPR"},
    {"a condition widened",
     "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7 AND NOM_TABL = 'X' OR 1 = 1",
     ClientRequest::Change, Access::Counter, "counter write goes on"},
    {"a sub-query in a counter value",
     "UPDATE GN_CORMT SET RMT_MAXI = (SELECT MAX(RMT_MAXI) FROM GN_CORMT) WHERE COD_EMPR = 7 AND "
     "NOM_TABL = 'X'",
     ClientRequest::Change, Access::Counter, "counter value"},
    {"a function in a counter condition",
     "UPDATE GN_CORMT SET RMT_MAXI = 9 WHERE COD_EMPR = 7 AND NOM_TABL = replace('x', 'x', 'y')",
     ClientRequest::Change, Access::Counter, "counter value"},
    {"an insert copying other counters",
     "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) SELECT 2, 'C' || COD_EMPR, RMT_MAXI "
     "FROM GN_CORMT WHERE COD_EMPR <> 2",
     ClientRequest::Change, Access::Counter, "operator or character |"},
    {"an insert without its columns", "INSERT INTO GN_CORMT VALUES (7, 'NM_PLEDU', 1)",
     ClientRequest::Change, Access::Counter, "counter write differs at VALUES"},
    {"an insert naming a column twice",
     "INSERT INTO GN_CORMT (COD_EMPR, COD_EMPR, RMT_MAXI) VALUES (7, 8, 1)", ClientRequest::Change,
     Access::Counter, "counter column COD_EMPR"},
    {"a replacing insert",
     "INSERT OR REPLACE INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES "
     "(7, 'NM_PLEDU', 1)",
     ClientRequest::Change, Access::Counter, "counter write differs at OR"},
    {"two rows at once",
     "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (7, 'A', 1), (7, 'B', 1)",
     ClientRequest::Change, Access::Counter, "counter write goes on"},
    {"a negative counter",
     "UPDATE GN_CORMT SET RMT_MAXI = -1 WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'",
     ClientRequest::Change, Access::Counter, "counter value"},
    {"a delete", "DELETE FROM GN_CORMT", ClientRequest::Change, Access::Counter, "not a SELECT"},
    // Cut where a column, a value or a condition is due: the reading stops at the end.
    {"an insert cut in its columns", "INSERT INTO GN_CORMT (COD_EMPR,", ClientRequest::Change,
     Access::Counter, "counter write ends early"},
    {"an insert cut in its values",
     "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (7,", ClientRequest::Change,
     Access::Counter, "counter write ends early"},
    {"an update cut before its value", "UPDATE GN_CORMT SET RMT_MAXI =", ClientRequest::Change,
     Access::Counter, "counter write ends early"},
    {"an update cut in its conditions", "UPDATE GN_CORMT SET RMT_MAXI = 9 WHERE",
     ClientRequest::Change, Access::Counter, "counter write ends early"},
};

TEST(GuestStatementTest, AdmitsTheModulesShapesAndRefusesEachWayOut) {
  for (const CheckCase& c : kCases) {
    SCOPED_TRACE(c.label);
    const ClientStatement s =
        ParseClientStatement(c.sql, [](int n) { return "?" + std::to_string(n); });
    bool malformed = false;
    const std::string refusal = GuestRefusal(s, c.request, c.access, malformed);
    if (!c.refusal)
      EXPECT_EQ(refusal, "");
    else
      EXPECT_TRUE(refusal.starts_with(c.refusal)) << refusal;
    EXPECT_EQ(malformed, std::string(c.label) == "an unterminated comment");
  }
}

TEST(GuestStatementTest, ACounterWriteNamesItsValuesByParameterOrLiteral) {
  const ClientStatement s =
      ParseClientStatement("INSERT INTO GN_CORMT (RMT_MAXI, COD_EMPR, NOM_TABL) VALUES (:N, 7, :T)",
                           [](int n) { return "$" + std::to_string(n); });
  ASSERT_EQ(s.guest.kind, GuestKind::CounterInsert);
  EXPECT_EQ(s.guest.counter.parameter, 0);
  EXPECT_EQ(s.guest.company.literal, SqlValue(int64_t{7}));
  EXPECT_EQ(s.guest.table.parameter, 1);
}

}  // namespace

}  // namespace zuvararu
