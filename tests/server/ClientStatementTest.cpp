// Named placeholders become positional ones; quoted text, comments and casts stay; and the
// shapes a client may run (one SELECT to read, one UPDATE or INSERT to change).

#include "server/ClientStatement.h"

#include <gtest/gtest.h>

#include "server/ProgramLinks.h"

namespace zuvararu {

namespace {

// Checks, on strings alone and without a database, how a client's SQL text is parsed and which
// parsed statements may run. The first table compares the rewritten text, the parameter names, the
// several-statements flag and the first keyword. The second feeds the same parser's result to
// ClientStatementRefusal, so its answers depend on the parse being right. The last test covers the
// separate comma-text helpers.
struct Case {
  const char* label;
  const char* sql;
  const char* text;
  // Names in upper case, one for each placeholder in order; a name used twice is listed twice.
  std::vector<std::string> parameters;
  bool several;
  const char* keyword;
};

// A semicolon is dropped from the text while what follows stays, so only the flag tells that there
// was a second statement. A closing semicolon with just white space after it leaves the flag
// false. The first keyword is found behind opening parentheses: "(DELETE FROM T)" gives DELETE.
const Case kCases[] = {
    {"two parameters",
     "SELECT A FROM T WHERE X = :PSMCOD_EMPR AND Y = :pflcod_empl",
     "SELECT A FROM T WHERE X = $1 AND Y = $2",
     {"PSMCOD_EMPR", "PFLCOD_EMPL"},
     false,
     "SELECT"},
    {"one name used twice", "SELECT :A, :A", "SELECT $1, $2", {"A", "A"}, false, "SELECT"},
    {"a cast is no parameter",
     "SELECT X::text FROM T WHERE Y = :B",
     "SELECT X::text FROM T WHERE Y = $1",
     {"B"},
     false,
     "SELECT"},
    {"quoted text and identifiers",
     "SELECT ':A', \":B\", 'it''s :C' FROM T",
     "SELECT ':A', \":B\", 'it''s :C' FROM T",
     {},
     false,
     "SELECT"},
    {"comments",
     "SELECT 1 -- :A\n/* :B */ FROM T",
     "SELECT 1 -- :A\n/* :B */ FROM T",
     {},
     false,
     "SELECT"},
    {"a second statement", "SELECT 1; DROP TABLE T", "SELECT 1 DROP TABLE T", {}, true, "SELECT"},
    {"an ending semicolon",
     " UPDATE T SET A = :A ;\r\n",
     " UPDATE T SET A = $1 \r\n",
     {"A"},
     false,
     "UPDATE"},
    {"a statement in parentheses",
     " ( (SELECT A FROM T WHERE X = :A))",
     " ( (SELECT A FROM T WHERE X = $1))",
     {"A"},
     false,
     "SELECT"},
    {"a change in parentheses", "(DELETE FROM T)", "(DELETE FROM T)", {}, false, "DELETE"},
    {"a time of day is no parameter",
     "SELECT '10:30' FROM T",
     "SELECT '10:30' FROM T",
     {},
     false,
     "SELECT"},
};

TEST(ClientStatementTest, RewritesPlaceholders) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // The callback writes the marker for position n, counted from 1, so the parser itself is not
    // bound to one back-end's style: $1 here, ?1 in the test below.
    const ClientStatement s =
        ParseClientStatement(c.sql, [](int n) { return "$" + std::to_string(n); });
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.parameters, c.parameters);
    EXPECT_EQ(s.severalStatements, c.several);
    EXPECT_EQ(s.firstKeyword, c.keyword);
  }
}

struct ShapeCase {
  const char* label;
  const char* sql;
  ClientRequest request;
  const char* refusal;  // null: allowed
};

constexpr const char* kNotOneSelect = "client statement is not one SELECT";
constexpr const char* kNotOneChange = "client change is not one UPDATE or INSERT";
constexpr const char* kSessionParameter = "session parameter in client text";

// WITH is refused as a read although it ends in a SELECT, and so is blank text. DELETE is refused
// as a change. The session parameter is found in lower case too, as the parser gives names in
// upper case.
const ShapeCase kShapes[] = {
    {"one read", "SELECT A FROM T WHERE X = :A", ClientRequest::Query, nullptr},
    {"one read in parentheses with an ending semicolon", " (SELECT A FROM T);",
     ClientRequest::Query, nullptr},
    {"a second statement after a read", "SELECT A FROM T; DELETE FROM T", ClientRequest::Query,
     kNotOneSelect},
    {"a second statement after a quoted semicolon", "SELECT 'a;b' FROM T; DELETE FROM T",
     ClientRequest::Query, kNotOneSelect},
    {"a change sent as a read", "UPDATE T SET A = 1", ClientRequest::Query, kNotOneSelect},
    {"a common table expression", "WITH x AS (SELECT 1) SELECT * FROM x", ClientRequest::Query,
     kNotOneSelect},
    {"nothing to read", "  ", ClientRequest::Query, kNotOneSelect},
    {"the session's user in a read", "SELECT A FROM T WHERE U = :ZRUSUARIO", ClientRequest::Query,
     kSessionParameter},
    {"one update", "UPDATE T SET A = :A", ClientRequest::Change, nullptr},
    {"one insert", "insert into T (A) values (:A);", ClientRequest::Change, nullptr},
    {"a second statement after an update", "UPDATE T SET A = 1; DROP TABLE T",
     ClientRequest::Change, kNotOneChange},
    {"a read sent as a change", "SELECT A FROM T", ClientRequest::Change, kNotOneChange},
    {"a delete", "DELETE FROM T", ClientRequest::Change, kNotOneChange},
    {"a setting", "SET statement_timeout = 0", ClientRequest::Change, kNotOneChange},
    {"the session's user in lower case in a change", "UPDATE T SET U = :zrusuario",
     ClientRequest::Change, kSessionParameter},
};

TEST(ClientStatementTest, AllowsOneStatementOfTheRequestsKindWithoutSessionParameters) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.label);
    const ClientStatement s =
        ParseClientStatement(c.sql, [](int n) { return "?" + std::to_string(n); });
    const char* refusal = ClientStatementRefusal(s, c.request);
    // Null becomes "(allowed)" first, because a std::string must not be built from a null pointer;
    // comparing strings also compares the words and not the addresses.
    EXPECT_EQ(std::string(refusal ? refusal : "(allowed)"),
              std::string(c.refusal ? c.refusal : "(allowed)"));
  }
}

TEST(CommaTextTest, SplitsAndJoinsByTheCommaTextRules) {
  // Outside quotes a comma and a space both separate items; inside them a space belongs to the
  // item.
  EXPECT_EQ(SplitCommaText("\"YNmContr\", \"YBiEmple\",YGnTerce \"a b\""),
            (std::vector<std::string>{"YNmContr", "YBiEmple", "YGnTerce", "a b"}));
  // Empty text gives no items, not one empty item.
  EXPECT_EQ(SplitCommaText(""), std::vector<std::string>{});
  // Only items with a space or a quote are quoted here, and an inner quote is doubled: C="q"
  // becomes "C=""q""".
  EXPECT_EQ(JoinCommaText({"A=x", "B=a b", "C=\"q\""}), "A=x,\"B=a b\",\"C=\"\"q\"\"\"");
  EXPECT_EQ(SplitCommaText(JoinCommaText({"A=x", "B=a b", "C=\"q\""})),
            (std::vector<std::string>{"A=x", "B=a b", "C=\"q\""}));
}

}  // namespace

}  // namespace zuvararu
