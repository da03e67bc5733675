#pragma once
// The SQLite back-end: one file in WAL mode, committed with synchronous=FULL so that an
// acknowledged commit survives a power cut; defensive, with limits, a busy time-out,
// BEGIN IMMEDIATE for writes, and prepared statements cached by access kind and text (with
// their result columns; the transaction statements are prepared when the connection opens).
// Answers are held to StorageLimits while they are stepped; a client statement is
// interrupted (progress handler) when it runs past the statement time limit.
// Client statements are checked by an allow-list authorizer at prepare time; the company
// guard's triggers call zr_require_company(company), registered on each connection, which
// refuses a client statement's row of a company outside permitCompanies(). Client queries
// run on a second handle of the same file, opened on first need, where each table a client
// may read is shadowed by a TEMP view of the same name (the temp schema is searched first)
// showing only the rows of permitCompanies(); that view reads the table through an inner
// view whose name holds a random key of the handle, and the authorizer lets a client query
// read the base table only from inside that inner view (a client's own common table
// expression of any name it can guess stays out). The server's statements and client
// writes run on the first handle, which has no such views. A client
// write that replaces rows (INSERT OR REPLACE, REPLACE INTO, UPDATE OR REPLACE) is refused
// like a counter that does not increase: REPLACE deletes the row in its way without firing
// any guard. An upsert's update passes through the counter guard like any update.
// Thread rule: one thread at a time.

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "server/ServerExport.h"
#include "server/storage/Connection.h"
#include "server/storage/StorageLimits.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace zuvararu {

class AnswerBudget;

class ZUVARARU_EXPORT SqliteConnection : public Connection {
 public:
  SqliteConnection(const std::string& path, const StorageLimits& limits);
  ~SqliteConnection() override;

  SqlResult run(const std::string& sql, const std::vector<SqlValue>& params) override;
  void runQuery(const std::string& sql, const std::vector<SqlValue>& params,
                RowSink& sink) override;
  SqlResult runClient(const std::string& sql, const std::vector<SqlValue>& params, Access access,
                      bool query) override;
  void runClientQuery(const std::string& sql, const std::vector<SqlValue>& params, Access access,
                      RowSink& sink) override;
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
  std::string keyOrderedTableSuffix() const override { return " WITHOUT ROWID"; }
  std::string increasingGuardScript(const std::string& name, const std::string& table,
                                    const std::string& column) const override;
  std::string companyWriteGuardScript(const std::string& table) const override;
  std::string companyReadScript(const std::string&) const override { return ""; }
  bool hasTable(const std::string& name) override;
  void secureClientAccess() override {}
  bool healthy() const noexcept override { return db_ != nullptr; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const noexcept;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  // A cached statement and its result columns as their declared types make them, worked
  // out on its first run rather than at every run.
  struct Prepared {
    Statement statement;
    std::vector<SqlColumn> columns;
    size_t rows = 0;             // of its last run
    std::vector<SqlCell> cells;  // the row being read, kept from run to run
  };

  using Authorizer = int (*)(void*, int, const char*, const char*, const char*, const char*);

  // A handle of the file with this connection's settings, functions and `authorizer`;
  // the caller closes it.
  sqlite3* open(const std::string& path, Authorizer authorizer);
  // The handle of client queries, with its views; opened on the first call.
  sqlite3* reader();
  // The name of the inner view of the reader that holds `table` to the companies.
  std::string innerView(const std::string& table) const;
  Prepared& prepare(sqlite3* handle, const std::string& sql, Access access);
  Prepared& prepareClient(const std::string& sql, Access access, bool query);
  // Runs the statement, its rows to `sink`; the rows it changed.
  int64_t execute(Prepared& prepared, const std::vector<SqlValue>& params, Access access,
                  RowSink& sink);
  SqlResult execute(Prepared& prepared, const std::vector<SqlValue>& params, Access access);
  // Runs one of the transaction statements of db_; SQLite's result code.
  int step(const Statement& statement) noexcept;
  // Finalizes every statement and closes both handles.
  void close() noexcept;
  static SqlCell columnCell(sqlite3_stmt* statement, int c, AnswerBudget& budget);
  [[noreturn]] void fail(sqlite3* handle, int code, const std::string& what) const;
  static int progress(void* self);
  static int authorize(void* self, int action, const char* a, const char* b, const char* db,
                       const char* trigger);
  static int authorizeQuery(void* self, int action, const char* a, const char* b, const char* db,
                            const char* view);
  static void requireCompany(sqlite3_context* context, int count, sqlite3_value** values);
  static void sessionCompany(sqlite3_context* context, int count, sqlite3_value** values);

  std::string path_;
  sqlite3* db_ = nullptr;           // owned: the server's statements and client writes
  sqlite3* reader_ = nullptr;       // owned: client queries; null until the first one
  std::string viewKey_;             // random hex of reader_'s inner view names
  Access access_ = Access::Server;  // what the authorizer allows right now
  std::vector<int64_t> companies_;  // what client statements may write
  StorageLimits limits_;
  // When the running client statement is interrupted; none while no client statement runs.
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  // Orders keys whose text is a string or a view of one alike, so that a hit copies nothing.
  struct PreparedKeyLess {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return std::make_tuple(std::get<0>(a), std::get<1>(a), std::string_view(std::get<2>(a))) <
             std::make_tuple(std::get<0>(b), std::get<1>(b), std::string_view(std::get<2>(b)));
    }
  };
  using Cache = std::map<std::tuple<sqlite3*, Access, std::string>, Prepared, PreparedKeyLess>;
  Cache cache_;
  // The statements found last, tried before the cache: a clerk's window repeats a few
  // look-ups, whose texts differ mostly in length. Entries of cache_ (whose nodes stay put).
  std::array<Cache::value_type*, 8> recent_{};
  size_t nextRecent_ = 0;
  Prepared& remember(Cache::value_type& entry);
  // The transaction statements of db_, prepared once.
  Statement beginWrite_;
  Statement beginRead_;
  Statement commit_;
  Statement rollback_;
};

}  // namespace zuvararu
