/*
 * Creates a private database for one test and removes it at the end. SQLite gets a file in a new
 * temporary folder; any other back-end name gets a new PostgreSQL database, created and dropped
 * over the administrator's URL. `scalar` and `exec` open the storage anew on each call. The
 * destructor tells the two kinds apart by `dir_`, which is filled only for SQLite.
 */
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "server/storage/Storage.h"

namespace {

using zuvararu::Access;
using zuvararu::ClientRoleName;
using zuvararu::IsNull;
using zuvararu::OpenStorage;
using zuvararu::SqlValue;

// Tells databases of one process apart; the process number in the name tells processes apart.
std::atomic<int> counter{0};

// Takes a command that returns no rows: a SELECT would end in another status and throw.
void AdminCommand(const std::string& url, const std::string& sql) {
  PGconn* conn = PQconnectdb(url.c_str());
  const bool connected = PQstatus(conn) == CONNECTION_OK;
  PGresult* r = connected ? PQexec(conn, sql.c_str()) : nullptr;
  const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
  // Copied before PQfinish, which frees the message with the connection. PQclear accepts the null
  // left by a failed connection.
  const std::string error = PQerrorMessage(conn);
  PQclear(r);
  PQfinish(conn);
  if (!ok) throw std::runtime_error(sql + ": " + error);
}

// postgresql://user@host/db?params with the database replaced.
std::string WithDatabase(const std::string& url, const std::string& name) {
  const size_t start = url.find('/', url.find("://") + 3);
  if (start == std::string::npos) return url + "/" + name;
  const size_t end = url.find('?', start);
  return url.substr(0, start + 1) + name + (end == std::string::npos ? "" : url.substr(end));
}

}  // namespace

TestDatabase::TestDatabase(const std::string& backend) : backend_(backend) {
  name_ = "zrt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  if (backend == "sqlite") {
    // A folder of its own, never one an earlier process of the same number left behind.
    std::string pattern = (std::filesystem::temp_directory_path() / (name_ + "_XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a folder for the test database: " + pattern);
    dir_ = pattern;
    url_ = "sqlite:" + dir_ + "/zuvararu.db";
    return;
  }
  const char* admin = std::getenv("YANUVA_TEST_PG_URL");
  if (!admin || !*admin) {
    ADD_FAILURE() << "YANUVA_TEST_PG_URL is not set: start a cluster with scripts/pg-cluster.sh";
    throw std::runtime_error("no PostgreSQL test cluster");
  }
  adminUrl_ = admin;
  AdminCommand(adminUrl_, "CREATE DATABASE " + name_);
  url_ = WithDatabase(adminUrl_, name_);
}

TestDatabase::~TestDatabase() {
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    return;
  }
  try {
    // FORCE ends sessions still open, which would block the drop. Roles belong to the cluster and
    // outlive the database, so they are dropped one by one.
    AdminCommand(adminUrl_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    for (Access access : {Access::Lookup, Access::Plan, Access::Company, Access::Counter})
      AdminCommand(adminUrl_, "DROP ROLE IF EXISTS " + ClientRoleName(name_, access));
  } catch (const std::exception& e) {
    // A destructor must not throw, so the error becomes a test failure.
    ADD_FAILURE() << e.what();
  }
}

std::optional<int64_t> TestDatabase::scalar(const std::string& sql) const {
  auto storage = OpenStorage(url_);
  auto c = storage->acquire();
  // `at` throws when the query gives no row; only a null value gives an empty result.
  const SqlValue value = c->run(sql, {}).rows.at(0).at(0);
  if (IsNull(value)) return std::nullopt;
  if (const auto* number = std::get_if<double>(&value)) return static_cast<int64_t>(*number);
  return std::get<int64_t>(value);
}

void TestDatabase::exec(const std::string& sql) const {
  auto storage = OpenStorage(url_);
  auto c = storage->acquire();
  c->script(sql);
}
