#pragma once
// The PostgreSQL back-end (libpq). The server's own statements run on the owner's
// connection, prepared once per text. Client statements run on a separate connection
// per access kind, logged in as that kind's low-privilege role: reads inside a
// read-only transaction with the text wrapped as a sub-query, every request under a
// statement time limit and with the permitted companies in the setting
// zuvararu.companies (SET LOCAL), and the session reset (DISCARD ALL) after it. The
// company guard's trigger and the row security policies read that setting; the owner's
// statements pass both (the owner is not subject to its tables' row security, and the
// client roles are neither owners nor allowed to bypass it). The client roles may not
// read the catalogue views that show other sessions and roles.
// Answers arrive row by row (single-row mode) and are held to StorageLimits as they
// arrive: past a limit the statement is cancelled. A client query's wrapper also refuses,
// in the database, any one row larger than the byte limit, so that no such row reaches
// this process. Commits keep PostgreSQL's synchronous_commit: nothing here sets it.
// Thread rule: one thread at a time.

#include <map>
#include <memory>
#include <string>

#include "server/ServerExport.h"
#include "server/storage/Connection.h"
#include "server/storage/StorageLimits.h"

struct pg_conn;
struct pg_result;

namespace zuvararu {

class ZUVARARU_EXPORT PgConnection : public Connection {
 public:
  PgConnection(const std::string& url, const StorageLimits& limits);
  ~PgConnection() override;

  SqlResult run(const std::string& sql, const std::vector<SqlValue>& params) override;
  SqlResult runClient(const std::string& sql, const std::vector<SqlValue>& params, Access access,
                      bool query) override;
  void script(const std::string& sql) override;
  void permitCompanies(const std::vector<int64_t>& companies) override;
  void clearCompanies() noexcept override { companies_ = "{}"; }
  void begin() override;
  void beginBesideClientChange() override;
  void commit() override;
  void rollback() noexcept override;
  void beginRead() override;
  void endRead() noexcept override;

  std::string placeholder(int index) const override { return "$" + std::to_string(index); }
  std::string nullSafeEquals(const std::string& column, int index) const override {
    return column + " IS NOT DISTINCT FROM " + placeholder(index);
  }
  std::string blobType() const override { return "BYTEA"; }
  std::string identityKeyType() const override {
    return "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
  }
  std::string keyOrderedTableSuffix() const override { return {}; }
  std::string increasingGuardScript(const std::string& name, const std::string& table,
                                    const std::string& column) const override;
  std::string companyWriteGuardScript(const std::string& table) const override;
  std::string companyReadScript(const std::string& writtenTable) const override;
  bool hasTable(const std::string& name) override;
  void secureClientAccess() override;
  bool healthy() const noexcept override;

  // The database's name (role names derive from it).
  std::string database() const;

  // The client roles' own statement time limit, milliseconds; each request sets the
  // connection's StorageLimits one (SET LOCAL).
  static constexpr int kClientStatementTimeoutMs = StorageLimits::kDefaultStatementTimeoutMs;

 private:
  struct ConnDeleter {
    void operator()(pg_conn* conn) const noexcept;
  };
  using Conn = std::unique_ptr<pg_conn, ConnDeleter>;

  pg_conn* clientConnection(Access access);
  // Raises unless `result` succeeded; takes it over.
  void check(pg_result* result, pg_conn* conn, const std::string& what);
  [[noreturn]] void raise(const pg_result* result, pg_conn* conn, const std::string& what);
  // The rows of the statement just sent on `conn`, read one by one within the limits.
  SqlResult receive(pg_conn* conn, const std::string& what);
  void command(pg_conn* conn, const char* sql);

  std::string url_;
  StorageLimits limits_;
  Conn owner_;
  std::map<Access, Conn> clients_;
  std::map<std::string, std::string> prepared_;  // text -> statement name
  std::string companies_ = "{}";                 // what client statements may write, as an array
  bool broken_ = false;
};

}  // namespace zuvararu
