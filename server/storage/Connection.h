#pragma once
// One database connection of a back-end. Statements use the placeholders that
// placeholder() writes; dialect differences are answered here and nowhere else.
// Thread rule: one thread at a time (a pool hands each connection to one caller).

#include <cstdint>
#include <string>
#include <vector>

#include "server/ServerExport.h"
#include "server/storage/Access.h"
#include "server/storage/SqlValue.h"

namespace zuvararu {

// Takes the rows of a query as they are read, so that they need not be held twice.
class ZUVARARU_EXPORT RowSink {
 public:
  virtual ~RowSink() = default;
  // The columns of the answer, before its first value, and the rows it likely holds (exactly
  // where the back-end knows, else as many as the statement's last run gave), so that the
  // sink makes room for them at once.
  virtual void columns(const std::vector<SqlColumn>& columns, size_t expectedRows) = 0;
  // The next value of the answer, row by row and column by column, already counted against
  // the answer's budget.
  virtual void value(const SqlCell& cell) = 0;
  // The next row's values, one for each column, as value() would take them one by one.
  virtual void row(const SqlCell* cells, size_t count) {
    for (size_t c = 0; c < count; ++c) value(cells[c]);
  }
};

class ZUVARARU_EXPORT Connection {
 public:
  virtual ~Connection() = default;

  // The server's own statement, prepared once per connection and text.
  virtual SqlResult run(const std::string& sql, const std::vector<SqlValue>& params) = 0;
  // run() of a query, its rows handed to `sink` as they are read. The default reads the
  // whole answer first; a back-end that can does better.
  virtual void runQuery(const std::string& sql, const std::vector<SqlValue>& params, RowSink& sink);
  // A client-written statement confined to `access`: `query` true for a statement that
  // returns rows (run read-only), false for a change. Raises StorageError Refused when
  // it reaches outside its kind or holds more than one statement.
  virtual SqlResult runClient(const std::string& sql, const std::vector<SqlValue>& params,
                              Access access, bool query) = 0;
  // runClient() of a query, its rows handed to `sink` as they are read, like runQuery().
  virtual void runClientQuery(const std::string& sql, const std::vector<SqlValue>& params,
                              Access access, RowSink& sink);
  // Several statements of the server's own text (schema); no parameters.
  virtual void script(const std::string& sql) = 0;

  // The companies of the request being served: its client statements read only these
  // companies' rows (other rows are not there for them, on every table keyed by
  // COD_EMPR), and insert or update only these companies' rows of the tables the schema
  // guards (companyWriteGuardScript; the database refuses any other company's row:
  // StorageError CompanyNotPermitted). Until set, and
  // after clearCompanies(), client statements read and write no company's rows. The
  // server's own statements are not limited.
  virtual void permitCompanies(const std::vector<int64_t>& companies) = 0;
  virtual void clearCompanies() noexcept = 0;

  // Write transaction around several run() calls; commit() or rollback() ends it.
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() noexcept = 0;
  // begin() of a transaction that records what a client change (runClient, not a query) did,
  // where that change commits apart from it (PostgreSQL: on its low-privilege connection), so
  // that the two can be parted by a crash anyway: its commit does not wait for the disk. Where
  // a client change joins the open transaction (SQLite), begin() itself.
  virtual void beginBesideClientChange() { begin(); }
  // One read snapshot around the reads of a request, so the database's locks are taken
  // once rather than per statement; reads only. PostgreSQL needs none (no-ops).
  virtual void beginRead() = 0;
  virtual void endRead() noexcept = 0;

  // Dialect.
  virtual std::string placeholder(int index) const = 0;  // 1-based
  virtual std::string nullSafeEquals(const std::string& column, int index) const = 0;
  virtual std::string blobType() const = 0;
  // The type of a key column the database numbers itself, in increasing order.
  virtual std::string identityKeyType() const = 0;
  // What ends a CREATE TABLE whose rows are stored in the order of their primary key, where
  // the database stores a table apart from its key otherwise; empty where it does not.
  virtual std::string keyOrderedTableSuffix() const = 0;
  // The trigger (and function) `name` that refuses an update of `table` not increasing
  // `column` (StorageError CounterNotIncreased). The tables are the schema's to name.
  virtual std::string increasingGuardScript(const std::string& name, const std::string& table,
                                            const std::string& column) const = 0;
  // The triggers (and function) that hold client writes of `table` (keyed by COD_EMPR) to
  // permitCompanies(). Requires: asked for one table per schema.
  virtual std::string companyWriteGuardScript(const std::string& table) const = 0;
  // What the schema stores to hold client reads to permitCompanies(): on every table with a
  // COD_EMPR column where the database keeps row security (PostgreSQL), nothing where each
  // connection sets it up itself (SQLite). A read-write transaction sees the whole of
  // `writtenTable`, so that its write guard refuses another company's row by name.
  virtual std::string companyReadScript(const std::string& writtenTable) const = 0;
  // Whether the schema holds a table of that name (as written in its CREATE TABLE).
  virtual bool hasTable(const std::string& name) = 0;
  // Sets up what confines client statements beyond the authorizer (PostgreSQL: the
  // low-privilege roles, their grants, and the revoked functions). Idempotent.
  virtual void secureClientAccess() = 0;
  // False after the connection broke; the pool then drops it.
  virtual bool healthy() const noexcept = 0;
};

// Holds a read snapshot for its scope.
class ReadScope {
 public:
  explicit ReadScope(Connection& connection) : connection_(connection) { connection_.beginRead(); }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;
  ~ReadScope() { connection_.endRead(); }

 private:
  Connection& connection_;
};

// Rolls back unless committed.
class Transaction {
 public:
  enum class Kind { Write, BesideClientChange };  // which begin() it takes
  explicit Transaction(Connection& connection, Kind kind = Kind::Write) : connection_(connection) {
    if (kind == Kind::Write)
      connection_.begin();
    else
      connection_.beginBesideClientChange();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!done_) connection_.rollback();
  }
  void commit() {
    connection_.commit();
    done_ = true;
  }

 private:
  Connection& connection_;
  bool done_ = false;
};

// The companies of one request, cleared when it ends so that the next request on the
// pooled connection starts with none.
class CompanyScope {
 public:
  CompanyScope(Connection& connection, const std::vector<int64_t>& companies)
      : connection_(connection) {
    connection_.permitCompanies(companies);
  }
  CompanyScope(const CompanyScope&) = delete;
  CompanyScope& operator=(const CompanyScope&) = delete;
  ~CompanyScope() { connection_.clearCompanies(); }

 private:
  Connection& connection_;
};

}  // namespace zuvararu
