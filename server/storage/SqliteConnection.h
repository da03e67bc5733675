#pragma once
// The SQLite back-end: one file in WAL mode, committed with synchronous=FULL so that an
// acknowledged commit survives a power cut; defensive, with limits, a busy time-out,
// BEGIN IMMEDIATE for writes, and prepared statements cached by access kind and text.
// Answers are held to StorageLimits while they are stepped; a client statement is
// interrupted (progress handler) when it runs past the statement time limit.
// Client statements are checked by an allow-list authorizer at prepare time; the company
// guard's triggers call zr_require_company(company), registered on each connection, which
// refuses a client statement's row of a company outside permitCompanies(). A client
// write that replaces rows (INSERT OR REPLACE, REPLACE INTO, UPDATE OR REPLACE) is refused
// like a counter that does not increase: REPLACE deletes the row in its way without firing
// any guard. An upsert's update passes through the counter guard like any update.
// Thread rule: one thread at a time.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/storage/Connection.h"
#include "server/storage/StorageLimits.h"

class AnswerBudget;
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

class SqliteConnection : public Connection {
 public:
  SqliteConnection(const std::string& path, const StorageLimits& limits);
  ~SqliteConnection() override;

  SqlResult run(const std::string& sql, const std::vector<SqlValue>& params) override;
  SqlResult runClient(const std::string& sql, const std::vector<SqlValue>& params, Access access,
                      bool query) override;
  void script(const std::string& sql) override;
  void permitCompanies(const std::vector<int64_t>& companies) override { companies_ = companies; }
  void clearCompanies() noexcept override { companies_.clear(); }
  void begin() override;
  void commit() override;
  void rollback() noexcept override;
  void beginRead() override;
  void endRead() noexcept override;

  std::string placeholder(int index) const override { return "?" + std::to_string(index); }
  std::string nullSafeEquals(const std::string& column, int index) const override {
    return column + " IS " + placeholder(index);
  }
  std::string blobType() const override { return "BLOB"; }
  std::string identityKeyType() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
  std::string counterGuardScript() const override;
  std::string companyGuardScript() const override;
  bool isPostgres() const noexcept override { return false; }
  void secureClientAccess() override {}
  bool healthy() const noexcept override { return db_ != nullptr; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const noexcept;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  sqlite3_stmt* prepare(const std::string& sql, Access access);
  SqlResult execute(sqlite3_stmt* statement, const std::vector<SqlValue>& params, Access access);
  static SqlValue columnValue(sqlite3_stmt* statement, int c, AnswerBudget& budget);
  [[noreturn]] void fail(int code, const std::string& what) const;
  static int progress(void* self);
  static int authorize(void* self, int action, const char* a, const char* b, const char* db,
                       const char* trigger);
  static void requireCompany(sqlite3_context* context, int count, sqlite3_value** values);

  sqlite3* db_ = nullptr;
  Access access_ = Access::Server;  // what the authorizer allows right now
  std::vector<int64_t> companies_;  // what client statements may write
  StorageLimits limits_;
  // When the running client statement is interrupted; none while no client statement runs.
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  std::map<std::pair<Access, std::string>, Statement> cache_;
};
