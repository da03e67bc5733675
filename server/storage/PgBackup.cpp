#include "server/storage/PgBackup.h"

#include <libpq-fe.h>

#include <memory>
#include <utility>
#include <vector>

#include "server/storage/StorageError.h"

namespace zuvararu {

namespace {

// A connection a tool is given: its conninfo text without the password, and the password.
struct ToolConnection {
  std::string conninfo;
  std::string password;  // empty when the URL has none: libpq's own sources then apply
};

// `value` as a conninfo value: in single quotes, with backslashes before ' and \.
std::string Quoted(const std::string& value) {
  std::string quoted = "'";
  for (char c : value) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

ToolConnection ToolConnectionOf(const std::string& url) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
  if (!options) {
    const std::string reason = error ? error : "out of memory";
    PQfreemem(error);
    throw StorageError(StorageFailure::Other, reason);
  }
  const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> owned(options,
                                                                           &PQconninfoFree);
  ToolConnection connection;
  for (const PQconninfoOption* option = options; option->keyword; ++option) {
    if (!option->val) continue;
    const std::string keyword = option->keyword;
    if (keyword == "password")
      connection.password = option->val;
    else
      connection.conninfo +=
          (connection.conninfo.empty() ? "" : " ") + keyword + "=" + Quoted(option->val);
  }
  return connection;
}

ChildOutcome RunTool(const std::string& url, std::vector<std::string> arguments, int output) {
  const ToolConnection connection = ToolConnectionOf(url);
  arguments.insert(arguments.begin() + 1, "--dbname=" + connection.conninfo);
  std::vector<std::pair<std::string, std::string>> environment;
  if (!connection.password.empty()) environment.emplace_back("PGPASSWORD", connection.password);
  return RunChild(arguments, environment, output);
}

}  // namespace

ChildOutcome DumpPgDatabase(const std::string& url, int output) {
  return RunTool(url, {"pg_dump", "--format=custom", "--no-password"}, output);
}

ChildOutcome RestorePgDatabase(const std::string& url, const std::string& file) {
  return RunTool(url,
                 {"pg_restore", "--no-owner", "--no-privileges", "--single-transaction",
                  "--exit-on-error", "--no-password", file},
                 -1);
}

}  // namespace zuvararu
