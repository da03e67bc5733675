// Fuzz target: a client's statement text through the checker the server applies before
// running it (ParseClientStatement and ClientStatementRefusal, and ParsedStatements on an
// SQLite connection).
//
// Input: the statement text as it is. Checks, on both back-ends' placeholders: every
// placeholder was asked for once, in order, and one parameter stands for each; the
// parameters are upper-case names; both back-ends see the same parameters, the same first
// keyword, the same verdict on several statements and the same refusals; several statements
// are refused for a read and for a change alike. A single statement, parsed again
// after rewriting, holds no parameter and comes back unchanged: what was left alone stays
// left alone. The cache gives the same parse once and again.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "server/ClientStatement.h"
#include "server/ParsedStatements.h"
#include "server/storage/SqliteConnection.h"

using zuvararu::ClientRequest;
using zuvararu::ClientStatement;
using zuvararu::ClientStatementRefusal;
using zuvararu::ParseClientStatement;
using zuvararu::ParsedStatements;
using zuvararu::SqliteConnection;
using zuvararu::StorageLimits;

namespace {

// Parses `sql` with placeholders "<mark><n>", checking that they are asked for in order.
ClientStatement parsed(const std::string& sql, const char* mark) {
  int asked = 0;
  ClientStatement statement = ParseClientStatement(sql, [&](int n) {
    FuzzCheck(n == ++asked, "placeholders are not asked for in order", [&] { return sql; });
    return mark + std::to_string(n);
  });
  FuzzCheck(static_cast<size_t>(asked) == statement.parameters.size(),
            "placeholders and parameters differ in number", [&] { return sql; });
  return statement;
}

bool isUpperName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!(std::isupper(u) || std::isdigit(u) || c == '_')) return false;
  }
  return true;
}

bool isUpperWord(const std::string& word) {
  for (char c : word)
    if (!std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

void checkCache(const std::string& sql, const ClientStatement& expected) {
  static SqliteConnection connection(":memory:", StorageLimits{});
  static ParsedStatements cache;
  const auto first = cache.get(sql, connection);
  const auto again = cache.get(sql, connection);
  FuzzCheck(first == again, "the cache parses one text twice", [&] { return sql; });
  FuzzCheck(first->text == expected.text && first->parameters == expected.parameters &&
                first->severalStatements == expected.severalStatements &&
                first->firstKeyword == expected.firstKeyword,
            "the cache gives another parse", [&] { return sql; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string sql(reinterpret_cast<const char*>(data), size);
  const ClientStatement sqlite = parsed(sql, "?");
  const ClientStatement postgres = parsed(sql, "$");

  for (const std::string& name : sqlite.parameters)
    FuzzCheck(isUpperName(name), "a parameter is not an upper-case name", [&] { return name; });
  FuzzCheck(isUpperWord(sqlite.firstKeyword), "the first keyword is not an upper-case word",
            [&] { return sqlite.firstKeyword; });
  FuzzCheck(sqlite.parameters == postgres.parameters &&
                sqlite.severalStatements == postgres.severalStatements &&
                sqlite.firstKeyword == postgres.firstKeyword,
            "the back-ends see different statements", [&] { return sql; });

  for (const ClientRequest request : {ClientRequest::Query, ClientRequest::Change}) {
    const char* refusal = ClientStatementRefusal(sqlite, request);
    FuzzCheck(refusal == ClientStatementRefusal(postgres, request),
              "the back-ends get different refusals", [&] { return sql; });
    FuzzCheck(!sqlite.severalStatements || refusal, "several statements are allowed",
              [&] { return sql; });
  }

  if (!sqlite.severalStatements) {
    const ClientStatement again = parsed(sqlite.text, "?");
    FuzzCheck(again.parameters.empty(), "a rewritten statement still holds a parameter",
              [&] { return sql + "\n" + sqlite.text; });
    FuzzCheck(again.text == sqlite.text && !again.severalStatements,
              "a rewritten statement changes when parsed again",
              [&] { return sql + "\n" + sqlite.text; });
    FuzzCheck(again.firstKeyword == sqlite.firstKeyword, "a rewritten statement changes keyword",
              [&] { return sql + "\n" + sqlite.text; });
  }
  checkCache(sql, sqlite);
  return 0;
}
