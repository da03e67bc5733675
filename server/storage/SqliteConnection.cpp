#include "server/storage/SqliteConnection.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/rtl/SystemErrorText.h"
#include "server/ServerTexts.h"
#include "server/storage/AnswerBudget.h"
#include "server/storage/ClientFunctions.h"
#include "server/storage/SqliteWords.h"
#include "server/storage/StorageError.h"
#include "server/storage/StorageLimitError.h"
#include "server/storage/StorageOpenError.h"

namespace zuvararu {

namespace {

// Functions a client statement may call (ClientFunctions.h); everything else is refused.
bool AllowedFunction(const char* name) { return name && FindClientFunction(name); }

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

constexpr const char* kRequireCompany = "zr_require_company";
// True for a company of the request; the reader's inner views keep only those rows.
constexpr const char* kSessionCompany = "zr_session_company";

// The largest text or blob of one value.
constexpr int kMaxValueBytes = 4 * 1024 * 1024;

// Virtual machine steps between two looks at the clock of a client statement.
constexpr int kProgressSteps = 1000;

// Sets the deadline of a client statement for its scope.
class DeadlineScope {
 public:
  using Deadline = std::optional<std::chrono::steady_clock::time_point>;
  DeadlineScope(Deadline& deadline, int milliseconds) : deadline_(deadline) {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  }
  DeadlineScope(const DeadlineScope&) = delete;
  DeadlineScope& operator=(const DeadlineScope&) = delete;
  // Also runs when the statement throws, so no later server statement inherits the deadline.
  ~DeadlineScope() { deadline_.reset(); }

 private:
  Deadline& deadline_;
};

// The whole number a company value holds, or none (text that is no number, a fraction).
std::optional<int64_t> WholeNumber(sqlite3_value* value) {
  // SQLite first tries to read a text as a number, so '7' counts as the integer 7; 7.0 gives 7,
  // while 7.5, 'abc' and null give none.
  switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_INTEGER:
      return sqlite3_value_int64(value);
    case SQLITE_FLOAT: {
      const double d = sqlite3_value_double(value);
      // Below 1e15 a double holds each whole number exactly and the cast cannot overflow; the
      // bound also turns away infinity.
      if (std::trunc(d) == d && std::fabs(d) < 1e15) return static_cast<int64_t>(d);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Why the file at `path` could not be opened or read as a database, after `code` with the
// system's error `systemError` (0 for none): a missing folder, the system's reason, or SQLite's.
std::string OpenCause(const std::string& path, int code, int systemError) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::exists(folder, error))
    return server_text::kNoSuchFolder + folder.string();
  if ((code & 0xff) == SQLITE_NOTADB) return server_text::kNotADatabase;
  if (systemError != 0) return SystemErrorText(systemError);
  return sqlite3_errstr(code);
}

// Closes `handle` and raises why `path` cannot be used.
[[noreturn]] void CannotOpen(sqlite3* handle, const std::string& path, int code) {
  const std::string cause = OpenCause(path, code, handle ? sqlite3_system_errno(handle) : 0);
  const std::string detail =
      "cannot open " + path + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory");
  sqlite3_close(handle);
  throw StorageOpenError(server_text::kCannotOpenFile + path + ": " + cause, detail);
}

}  // namespace

void SqliteConnection::StatementDeleter::operator()(sqlite3_stmt* statement) const noexcept {
  sqlite3_finalize(statement);
}

SqliteConnection::SqliteConnection(const std::string& path, const StorageLimits& limits)
    : path_(path), limits_(limits) {
  db_ = open(path, &SqliteConnection::authorize);
  // The first statement reads the file: one that is no database fails here.
  if (const int rc = sqlite3_exec(
          db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", nullptr,
          nullptr, nullptr);
      rc != SQLITE_OK) {
    sqlite3* handle = std::exchange(db_, nullptr);
    CannotOpen(handle, path, sqlite3_extended_errcode(handle));
  }
  for (auto [statement, sql] :
       {std::pair{&beginWrite_, "BEGIN IMMEDIATE"}, std::pair{&beginRead_, "BEGIN"},
        std::pair{&commit_, "COMMIT"}, std::pair{&rollback_, "ROLLBACK"}}) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    if (rc != SQLITE_OK) {
      const std::string message = sqlite3_errmsg(db_);
      close();
      throw StorageError(StorageFailure::Other,
                         std::string("cannot prepare ") + sql + ": " + message);
    }
  }
}

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::close() noexcept {
  // SQLite refuses to close a handle that still has statements, so the cache and the transaction
  // statements go first. Afterwards recent_ may point to entries that are gone, so nothing may be
  // prepared any more.
  cache_.clear();
  for (Statement* statement : {&beginWrite_, &beginRead_, &commit_, &rollback_}) statement->reset();
  sqlite3_close(reader_);
  sqlite3_close(db_);
  reader_ = nullptr;
  db_ = nullptr;
}

namespace {

// The database and its write-ahead log and shared memory hold the password hashes: a file
// that group or others may open, made before the server kept its files to itself, is made
// its owner's only. SQLite gives the log and shared memory it creates the database's mode.
void OwnerOnly(const std::string& path) {
  for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
    struct stat status {};
    if (stat(file.c_str(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
      chmod(file.c_str(), status.st_mode & S_IRWXU);
  }
}

}  // namespace

sqlite3* SqliteConnection::open(const std::string& path, Authorizer authorizer) {
  sqlite3* handle = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr); rc != SQLITE_OK)
    CannotOpen(handle, path, rc);
  OwnerOnly(path);
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, 10000);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // The server's own statements (and the counter writes the checker lets through) run on
  // the main handle: notes, history and stored logos. Client reads run on the reader, held
  // to what the module's look-ups need. The largest value of either is a company's logo, a
  // bitmap of a few hundred KiB; a value the main handle stores can always be read back.
  const bool client = authorizer == &SqliteConnection::authorizeQuery;
  sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, client ? kMaxClientStatementBytes : 100000);
  sqlite3_limit(handle, SQLITE_LIMIT_COLUMN, client ? 100 : 200);
  sqlite3_limit(handle, SQLITE_LIMIT_EXPR_DEPTH, client ? 64 : 100);
  sqlite3_limit(handle, SQLITE_LIMIT_COMPOUND_SELECT, client ? kMaxClientCompound : 8);
  sqlite3_limit(handle, SQLITE_LIMIT_FUNCTION_ARG, client ? 8 : 100);
  sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_limit(handle, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 200);
  sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, 200);
  sqlite3_limit(handle, SQLITE_LIMIT_TRIGGER_DEPTH, 4);
  // Innocuous: the guard's triggers and the reader's views call them, and untrusted
  // schemas may use only those.
  if (sqlite3_create_function_v2(handle, kRequireCompany, 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, this,
                                 &SqliteConnection::requireCompany, nullptr, nullptr,
                                 nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(handle, kSessionCompany, 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, this,
                                 &SqliteConnection::sessionCompany, nullptr, nullptr,
                                 nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(handle);
    sqlite3_close(handle);
    throw StorageError(StorageFailure::Other, "cannot register the company guard: " + message);
  }
  sqlite3_set_authorizer(handle, authorizer, this);
  sqlite3_progress_handler(handle, kProgressSteps, &SqliteConnection::progress, this);
  return handle;
}

// The query authorizer recognises a permitted read of a base table by this name, so the name
// carries a random key that client text is not expected to contain.
std::string SqliteConnection::innerView(const std::string& table) const {
  return "ZR_" + viewKey_ + "_" + table;
}

// Each readable table gets two temporary views: an outer one with the table's own name, which
// SQLite finds before the table in main, and an inner one that keeps the rows of the request's
// companies. A client's unqualified table name therefore leads through both. The handle is kept
// for later queries.
sqlite3* SqliteConnection::reader() {
  if (reader_) return reader_;
  unsigned char bytes[16];
  sqlite3_randomness(sizeof bytes, bytes);
  static const char digits[] = "0123456789ABCDEF";
  std::string key;
  for (unsigned char b : bytes) {
    key += digits[b >> 4];
    key += digits[b & 15];
  }
  sqlite3* handle = open(path_, &SqliteConnection::authorizeQuery);
  viewKey_ = key;
  std::string views;
  for (const std::string& table : ClientReadableTables()) {
    const std::string inner = innerView(table);
    views += "CREATE TEMP VIEW \"" + inner + "\" AS SELECT * FROM main." + table + " WHERE " +
             kSessionCompany + "(COD_EMPR);\nCREATE TEMP VIEW " + table + " AS SELECT * FROM \"" +
             inner + "\";\n";
  }
  char* message = nullptr;
  // access_ is still Server here, because prepare() sets the client's access only after its handle
  // argument is known; otherwise the authorizer would deny the CREATE statements.
  if (sqlite3_exec(handle, views.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(handle);
    throw StorageError(StorageFailure::Other, "cannot create the company views: " + text);
  }
  reader_ = handle;
  return reader_;
}

int SqliteConnection::authorize(void* self, int action, const char* a, const char* b,
                                const char* db, const char* trigger) {
  const Access access = static_cast<SqliteConnection*>(self)->access_;
  if (access == Access::Server) return SQLITE_OK;
  const std::string first = a ? a : "";
  switch (action) {
    case SQLITE_SELECT:
      return SQLITE_OK;
    case SQLITE_READ:
      if (db && std::string(db) != "main") return SQLITE_DENY;
      return Contains(ReadableTables(access), UpperAscii(first)) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_UPDATE:
    case SQLITE_INSERT:
      return WritableTable(access, UpperAscii(first)) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION:
      // The company guard is the server's own trigger code; clients cannot call it.
      if (trigger && b && std::string(b) == kRequireCompany) return SQLITE_OK;
      return AllowedFunction(b) ? SQLITE_OK : SQLITE_DENY;
    default:
      return SQLITE_DENY;
  }
}

int SqliteConnection::authorizeQuery(void* self, int action, const char* a, const char* b,
                                     const char* db, const char* view) {
  const auto* connection = static_cast<const SqliteConnection*>(self);
  const Access access = connection->access_;
  if (access == Access::Server) return SQLITE_OK;
  const std::string first = UpperAscii(a ? a : "");
  const std::string schema = db ? db : "";
  switch (action) {
    case SQLITE_SELECT:
      return SQLITE_OK;
    case SQLITE_READ:
      for (const std::string& table : ReadableTables(access)) {
        const std::string inner = connection->innerView(table);
        // The base table only from inside its inner view; the views themselves freely.
        if (schema == "main" && first == table)
          return view && view == inner ? SQLITE_OK : SQLITE_DENY;
        if (schema == "temp" && (first == table || first == inner)) return SQLITE_OK;
      }
      return SQLITE_DENY;
    case SQLITE_FUNCTION:
      if (view && b && std::string(b) == kSessionCompany) {
        const std::vector<std::string>& tables = ReadableTables(access);
        return std::any_of(tables.begin(), tables.end(),
                           [&](const std::string& t) { return connection->innerView(t) == view; })
                   ? SQLITE_OK
                   : SQLITE_DENY;
      }
      return AllowedFunction(b) ? SQLITE_OK : SQLITE_DENY;
    default:
      return SQLITE_DENY;
  }
}

// SQLite calls this about every kProgressSteps machine steps; a result other than 0 interrupts the
// statement, which fail() reports as TooSlow. With no deadline set, as for server statements, it
// lets the statement run on.
int SqliteConnection::progress(void* self) {
  const auto& deadline = static_cast<const SqliteConnection*>(self)->deadline_;
  return deadline && std::chrono::steady_clock::now() > *deadline ? 1 : 0;
}

// Called by the write guard's triggers for a row's company. With companies 3 and 7, the values 7
// and '7' pass, while 8 and 7.5 raise an error that aborts the write. Server statements pass with
// any value.
void SqliteConnection::requireCompany(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* self = static_cast<const SqliteConnection*>(sqlite3_user_data(context));
  sqlite3_value* company = values[0];
  // A null company is left to the column's NOT NULL.
  if (self->access_ == Access::Server || sqlite3_value_type(company) == SQLITE_NULL) {
    sqlite3_result_int(context, 1);
    return;
  }
  const std::optional<int64_t> number = WholeNumber(company);
  if (number && std::find(self->companies_.begin(), self->companies_.end(), *number) !=
                    self->companies_.end()) {
    sqlite3_result_int(context, 1);
    return;
  }
  const unsigned char* text = sqlite3_value_text(company);
  // Starts with the guard's text because fail() recognises the message by that prefix and hands it
  // to GuardedCompany.
  const std::string message =
      std::string(kCompanyGuardText) + " " +
      (number ? std::to_string(*number)
              : std::string(text ? reinterpret_cast<const char*>(text) : ""));
  sqlite3_result_error(context, message.c_str(), static_cast<int>(message.size()));
}

// Gives 0 where requireCompany would raise, so a row of another company is just missing from the
// answer. A null company counts as not permitted, and an empty company list hides all rows.
void SqliteConnection::sessionCompany(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* self = static_cast<const SqliteConnection*>(sqlite3_user_data(context));
  const std::optional<int64_t> number = WholeNumber(values[0]);
  const bool permitted = number && std::find(self->companies_.begin(), self->companies_.end(),
                                             *number) != self->companies_.end();
  sqlite3_result_int(context, permitted ? 1 : 0);
}

void SqliteConnection::fail(sqlite3* handle, int code, const std::string& what) const {
  const std::string message = sqlite3_errmsg(handle);
  const std::string detail = what + ": " + message;
  const int primary = code & 0xff;
  // Only the progress handler interrupts, at the statement time limit.
  if (primary == SQLITE_INTERRUPT)
    throw StorageLimitError(
        StorageLimit::TooSlow,
        detail + " after " + std::to_string(limits_.statementTimeoutMs) + " ms");
  // Only the guard's function raises a message that starts with its text.
  if (message.starts_with(kCompanyGuardText))
    throw StorageError(StorageFailure::CompanyNotPermitted, detail, GuardedCompany(message));
  // A function outside SQLite's set is as much out of bounds as one the authorizer denies.
  if (primary == SQLITE_AUTH || detail.find("no such function") != std::string::npos ||
      detail.find("not authorized") != std::string::npos)
    throw StorageError(StorageFailure::Refused, detail);
  if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
    throw StorageError(StorageFailure::UniqueViolation, detail);
  if (code == SQLITE_CONSTRAINT_TRIGGER && detail.find(kCounterGuardText) != std::string::npos)
    throw StorageError(StorageFailure::CounterNotIncreased, detail);
  if (primary == SQLITE_TOOBIG || message == "integer overflow")
    throw StorageError(StorageFailure::ValueOutOfBounds, detail);
  if (primary == SQLITE_ERROR) throw StorageError(StorageFailure::Syntax, detail);
  throw StorageError(StorageFailure::Other, detail);
}

// Looks through the latest statements first, then the whole cache, and prepares only what is in
// neither. Access is part of the key because the authorizer gave its answer for that access when
// the statement was prepared.
SqliteConnection::Prepared& SqliteConnection::prepare(sqlite3* handle, const std::string& sql,
                                                      Access access) {
  for (Cache::value_type* entry : recent_)
    if (entry && std::get<0>(entry->first) == handle && std::get<1>(entry->first) == access &&
        std::get<2>(entry->first) == sql)
      return entry->second;
  if (auto it = cache_.find(std::make_tuple(handle, access, std::string_view(sql)));
      it != cache_.end())
    return remember(*it);
  access_ = access;
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(handle, sql.c_str(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &raw, &tail);
  // Put back to Server before fail() can throw, so an error leaves no client access behind.
  access_ = Access::Server;
  Statement statement(raw);
  if (rc != SQLITE_OK) fail(handle, rc, "prepare");
  if (!statement) throw StorageError(StorageFailure::Refused, "empty statement");
  // The tail is what follows the first statement. "SELECT 1; SELECT 2" is refused for all, a
  // second semicolon as in "SELECT 1;;" for clients only. The check comes before the cache is
  // filled, so a refused statement is not kept.
  const std::string rest(tail ? tail : "");
  if (!std::all_of(rest.begin(), rest.end(),
                   [](unsigned char c) { return c <= ' ' || c == ';'; }) ||
      (rest.find(';') != std::string::npos && access != Access::Server))
    throw StorageError(StorageFailure::Refused, "text after the first statement");
  return remember(
      *cache_.emplace(std::make_tuple(handle, access, sql), Prepared{std::move(statement), {}})
           .first);
}

// Works as a ring in which the new entry overwrites the oldest slot. It keeps bare pointers, so
// the cache must not move or drop an entry while statements are still looked up here.
SqliteConnection::Prepared& SqliteConnection::remember(Cache::value_type& entry) {
  recent_[nextRecent_] = &entry;
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
  return entry.second;
}

// Column `c` of the current row, counted against `budget` before it is handed on. The
// column's value is taken once and read through the value interface: the connection is
// used by one thread at a time and opened without SQLite's mutexes, which is what makes
// reading an unprotected value safe, and each column call would take and check the
// statement again.
SqlCell SqliteConnection::columnCell(sqlite3_stmt* statement, int c, AnswerBudget& budget) {
  sqlite3_value* value = sqlite3_column_value(statement, c);
  SqlCell cell;
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      budget.bytes(AnswerBudget::kScalarBytes);
      cell.kind = SqlCell::Kind::Integer;
      cell.integer = static_cast<int64_t>(sqlite3_value_int64(value));
      break;
    case SQLITE_FLOAT:
      budget.bytes(AnswerBudget::kScalarBytes);
      cell.kind = SqlCell::Kind::Real;
      cell.real = sqlite3_value_double(value);
      break;
    case SQLITE_TEXT: {
      // Only a text SQLite could not copy to end it with a terminator has no bytes.
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      if (!text) throw StorageError(StorageFailure::Other, "step: out of memory reading a text");
      // Asked after the text: reading the text may convert the value, and this gives the size of
      // what came out.
      const auto size = static_cast<size_t>(sqlite3_value_bytes(value));
      budget.bytes(static_cast<int64_t>(size));
      cell.kind = SqlCell::Kind::Text;
      cell.bytes = std::string_view(text, size);
      break;
    }
    case SQLITE_BLOB: {
      // An empty blob has no bytes; one of zeros SQLite could not spell out has none either.
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
      const auto size = static_cast<size_t>(sqlite3_value_bytes(value));
      if (!bytes && size != 0)
        throw StorageError(StorageFailure::Other, "step: out of memory reading a blob");
      budget.bytes(static_cast<int64_t>(size));
      cell.kind = SqlCell::Kind::Blob;
      cell.bytes = bytes ? std::string_view(bytes, size) : std::string_view();
      break;
    }
    default:
      budget.bytes(AnswerBudget::kScalarBytes);
      break;
  }
  return cell;
}

namespace {

// Gathers an answer's rows into a result.
class ResultRows : public RowSink {
 public:
  explicit ResultRows(SqlResult& result) : result_(result) {}

  void columns(const std::vector<SqlColumn>& columns, size_t expectedRows) override {
    result_.columns = columns;
    result_.rows.reserve(expectedRows);
  }
  // Rows have no marker of their own: a new one starts when the last is full, so with 3 columns
  // the 4th value opens row 2. ValueOf copies, since the cell's bytes do not outlive the step.
  void value(const SqlCell& cell) override {
    if (result_.rows.empty() || result_.rows.back().size() == result_.columns.size()) {
      result_.rows.emplace_back();
      result_.rows.back().reserve(result_.columns.size());
    }
    result_.rows.back().push_back(ValueOf(cell));
  }

 private:
  SqlResult& result_;
};

}  // namespace

// Binds the values, steps through the rows and hands each to the sink. The cells view SQLite's
// memory, which the next step may reuse, so a sink has to copy what it keeps. Returns the number
// of rows written, 0 for a read.
int64_t SqliteConnection::execute(Prepared& prepared, const std::vector<SqlValue>& params,
                                  Access access, RowSink& sink) {
  sqlite3_stmt* statement = prepared.statement.get();
  sqlite3_reset(statement);
  // Every placeholder is bound below, so no value of the last run is left to clear.
  if (static_cast<size_t>(sqlite3_bind_parameter_count(statement)) > params.size())
    throw StorageError(StorageFailure::Other, "fewer values than placeholders");
  // Texts and blobs are bound where they are, not copied: the statement lets go of them
  // before this returns or throws.
  struct Unbind {
    sqlite3_stmt* statement;
    ~Unbind() { sqlite3_clear_bindings(statement); }
  } unbind{statement};
  for (size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    const SqlValue& value = params[i];
    int rc = SQLITE_OK;
    if (auto v = std::get_if<int64_t>(&value))
      rc = sqlite3_bind_int64(statement, index, *v);
    else if (auto d = std::get_if<double>(&value))
      rc = sqlite3_bind_double(statement, index, *d);
    else if (auto t = std::get_if<std::string>(&value))
      rc = sqlite3_bind_text64(statement, index, t->data(), t->size(), SQLITE_STATIC, SQLITE_UTF8);
    else if (auto b = std::get_if<SqlBlob>(&value))
      rc = sqlite3_bind_blob64(statement, index, b->bytes.data(), b->bytes.size(), SQLITE_STATIC);
    else
      rc = sqlite3_bind_null(statement, index);
    // More values than placeholders are accepted: the third of 3 values for 2 placeholders gives
    // SQLITE_RANGE and is passed over.
    if (rc != SQLITE_OK && rc != SQLITE_RANGE) fail(sqlite3_db_handle(statement), rc, "bind");
  }
  const int columns = sqlite3_column_count(statement);
  // A change of the schema prepares the statement again, and may change its columns.
  if (prepared.columns.size() != static_cast<size_t>(columns)) {
    prepared.columns.clear();
    for (int c = 0; c < columns; ++c) {
      const char* declared = sqlite3_column_decltype(statement, c);
      prepared.columns.push_back(
          ColumnFromDeclaredType(sqlite3_column_name(statement, c), declared ? declared : ""));
    }
  }
  // Needed while stepping as well as preparing: the write guard reads it for each row, and SQLite
  // may ask the authorizer again when a changed schema makes it prepare anew.
  access_ = access;
  AnswerBudget budget(limits_);
  try {
    sink.columns(prepared.columns, prepared.rows);
    std::vector<SqlCell>& cells = prepared.cells;
    cells.resize(static_cast<size_t>(columns));
    size_t rows = 0;
    for (;; ++rows) {
      const int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) fail(sqlite3_db_handle(statement), rc, "step");
      budget.row();
      for (int c = 0; c < columns; ++c)
        cells[static_cast<size_t>(c)] = columnCell(statement, c, budget);
      sink.row(cells.data(), cells.size());
    }
    prepared.rows = rows;
  } catch (...) {
    access_ = Access::Server;
    sqlite3_reset(statement);
    throw;
  }
  access_ = Access::Server;
  // SQLite's count is that of the handle's last write, so after a read it would be an old number.
  const int64_t changes =
      sqlite3_stmt_readonly(statement) ? 0 : sqlite3_changes64(sqlite3_db_handle(statement));
  sqlite3_reset(statement);
  return changes;
}

SqlResult SqliteConnection::execute(Prepared& prepared, const std::vector<SqlValue>& params,
                                    Access access) {
  SqlResult result;
  ResultRows rows(result);
  result.changes = execute(prepared, params, access, rows);
  return result;
}

SqlResult SqliteConnection::run(const std::string& sql, const std::vector<SqlValue>& params) {
  return execute(prepare(db_, sql, Access::Server), params, Access::Server);
}

void SqliteConnection::runQuery(const std::string& sql, const std::vector<SqlValue>& params,
                                RowSink& sink) {
  execute(prepare(db_, sql, Access::Server), params, Access::Server, sink);
}

// A client statement prepared on its handle and checked to be of the kind asked for.
SqliteConnection::Prepared& SqliteConnection::prepareClient(const std::string& sql, Access access,
                                                            bool query) {
  // Queries go to the reader, where the company views filter rows; writes go to db_, where the
  // guard triggers check them. The checks below run on each call, cached statement or not, and
  // refuse a SELECT sent as a write.
  Prepared& prepared = prepare(query ? reader() : db_, sql, access);
  sqlite3_stmt* statement = prepared.statement.get();
  // The authorizer already confines the tables; a query must also be a plain read.
  if (query != (sqlite3_stmt_readonly(statement) != 0) ||
      (query && sqlite3_column_count(statement) == 0))
    throw StorageError(StorageFailure::Refused, "statement kind does not match the request");
  // A replace deletes the old row and inserts a new one, so the counter guard, which fires on
  // updates, would not see a counter go down.
  if (!query && ReplacesRows(SqliteWords(sql)))
    throw StorageError(StorageFailure::CounterNotIncreased, "client write replaces rows");
  return prepared;
}

SqlResult SqliteConnection::runClient(const std::string& sql, const std::vector<SqlValue>& params,
                                      Access access, bool query) {
  Prepared& prepared = prepareClient(sql, access, query);
  // Set after the prepare, so the time limit covers the run alone.
  const DeadlineScope deadline(deadline_, limits_.statementTimeoutMs);
  return execute(prepared, params, access);
}

void SqliteConnection::runClientQuery(const std::string& sql, const std::vector<SqlValue>& params,
                                      Access access, RowSink& sink) {
  Prepared& prepared = prepareClient(sql, access, true);
  const DeadlineScope deadline(deadline_, limits_.statementTimeoutMs);
  execute(prepared, params, access, sink);
}

// Runs several statements with the server's access and drops any rows. It opens no transaction, so
// after an error the earlier statements stay done unless the caller began one, as
// CreateOrUpgradeSchema does.
void SqliteConnection::script(const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const std::string text = message ? message : "";
    sqlite3_free(message);
    throw StorageError(StorageFailure::Other, "script: " + text);
  }
}

int SqliteConnection::step(const Statement& statement) noexcept {
  const int rc = sqlite3_step(statement.get());
  sqlite3_reset(statement.get());
  return rc;
}

void SqliteConnection::begin() {
  if (const int rc = step(beginWrite_); rc != SQLITE_DONE) fail(db_, rc, "begin");
}
void SqliteConnection::commit() {
  if (const int rc = step(commit_); rc != SQLITE_DONE) fail(db_, rc, "commit");
}
void SqliteConnection::beginRead() {
  if (const int rc = step(beginRead_); rc != SQLITE_DONE) fail(db_, rc, "begin");
}
void SqliteConnection::endRead() noexcept {
  // Autocommit is on when no transaction is open, which also happens when SQLite has rolled back
  // by itself after an error; a COMMIT would then fail.
  if (!sqlite3_get_autocommit(db_)) step(commit_);
}
void SqliteConnection::rollback() noexcept {
  if (!sqlite3_get_autocommit(db_)) step(rollback_);
}

// The trigger lets 5 become 6 and refuses 5 to 5 or 5 to 4, for the server's statements too. The
// null tests are needed because a comparison with null is not true, and the write would pass.
std::string SqliteConnection::increasingGuardScript(const std::string& name,
                                                    const std::string& table,
                                                    const std::string& column) const {
  const std::string next = "NEW." + column;
  const std::string last = "OLD." + column;
  return "CREATE TRIGGER " + name + " BEFORE UPDATE OF " + column + " ON " + table + "\n" +
         "WHEN " + next + " IS NULL OR " + last + " IS NULL OR " + next + " <= " + last + "\n" +
         "BEGIN SELECT RAISE(ABORT, '" + kCounterGuardText + "'); END;\n";
}

// An update checks the old and the new company, so a client can move a row neither out of nor into
// a company outside the request. The triggers call a function that open() registers, so a
// connection without it cannot insert or update rows of the table.
std::string SqliteConnection::companyWriteGuardScript(const std::string& table) const {
  return "CREATE TRIGGER " + table + "_EMPRESA_INSERTA BEFORE INSERT ON " + table +
         "\n"
         "BEGIN SELECT " +
         kRequireCompany +
         "(NEW.COD_EMPR); END;\n"
         "CREATE TRIGGER " +
         table + "_EMPRESA_ACTUALIZA BEFORE UPDATE ON " + table +
         "\n"
         "BEGIN SELECT " +
         kRequireCompany + "(OLD.COD_EMPR), " + kRequireCompany + "(NEW.COD_EMPR); END;\n";
}

// The comparison is exact, so the name must be spelled in the case used when the table was
// created.
bool SqliteConnection::hasTable(const std::string& name) {
  const SqlResult r =
      run("SELECT COUNT(*) FROM sqlite_master WHERE name = " + placeholder(1), {name});
  return std::get<int64_t>(r.rows.at(0).at(0)) != 0;
}

}  // namespace zuvararu
