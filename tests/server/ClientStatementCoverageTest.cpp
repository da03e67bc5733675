// The statement checker lets through everything the module, the suite and the value lists
// send: every client statement the tests that drive them made the server run, read back from
// the log they wrote (YANUVA_CLIENT_STATEMENT_LOG, server/ClientStatementLog.h), is checked
// again as the server checks it before the database. Run by CTest after those tests; a log
// with too few statements means the log or its wiring is broken, and fails too.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>

#include "server/ClientStatement.h"
#include "server/ProviderCatalog.h"

namespace zuvararu {

namespace {

// Well under the distinct statements the tests send (92); a log holding fewer was not
// written by all of them.
constexpr size_t kFewestDistinct = 40;

struct Logged {
  std::string provider;
  std::string request;
  std::string text;
  auto operator<=>(const Logged&) const = default;
};

// Why the server refuses `entry` before the database; empty when it lets it through.
std::string Refusal(const Logged& entry) {
  const ProviderDef* def = FindProvider(entry.provider);
  if (!def) return "no such provider";
  if (entry.request != "query" && entry.request != "change") return "no such request";
  const ClientRequest request =
      entry.request == "query" ? ClientRequest::Query : ClientRequest::Change;
  if (request == ClientRequest::Change && def->kind != ProviderKind::Counter)
    return "a change through a read-only provider";
  const ClientStatement statement =
      ParseClientStatement(entry.text, [](int n) { return "?" + std::to_string(n); });
  if (const char* refusal = ClientStatementRefusal(statement, request)) return refusal;
  bool malformed = false;
  return GuestRefusal(statement, request, def->access, malformed);
}

TEST(ClientStatementCoverage, EveryStatementTheModuleSentPassesTheChecker) {
  const char* path = std::getenv("YANUVA_CLIENT_STATEMENT_LOG");
  ASSERT_TRUE(path && *path) << "YANUVA_CLIENT_STATEMENT_LOG names no log";
  std::ifstream in(path);
  ASSERT_TRUE(in) << "no statement log at " << path << ": no test wrote one";
  std::set<Logged> distinct;
  std::map<std::string, size_t> perRequest;
  std::string line;
  for (size_t number = 1; std::getline(in, line); ++number) {
    const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    if (!entry.is_object() || !entry.contains("provider") || !entry.contains("request") ||
        !entry.contains("text")) {
      ADD_FAILURE() << path << ":" << number << " is no logged statement: " << line;
      continue;
    }
    Logged logged{entry["provider"].get<std::string>(), entry["request"].get<std::string>(),
                  entry["text"].get<std::string>()};
    if (distinct.insert(logged).second) ++perRequest[logged.request];
  }
  for (const Logged& entry : distinct)
    if (const std::string refusal = Refusal(entry); !refusal.empty())
      ADD_FAILURE() << "refused through " << entry.provider << " (" << entry.request
                    << "): " << refusal << "\n"
                    << entry.text;
  EXPECT_GE(distinct.size(), kFewestDistinct)
      << "too few distinct statements in " << path << ": is the log still written?";
  EXPECT_GT(perRequest["query"], 0u) << "no query logged";
  EXPECT_GT(perRequest["change"], 0u) << "no counter write logged";
}

}  // namespace

}  // namespace zuvararu
