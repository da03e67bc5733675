#include "server/storage/SqliteBackup.h"

#include <sqlite3.h>

#include <memory>

#include "server/storage/StorageError.h"

namespace zuvararu {

namespace {

// Pages copied per step; between steps the copy lets go of the destination's lock briefly.
constexpr int kPagesPerStep = 1024;
// How long a busy database is waited for, in milliseconds.
constexpr int kBusyWaitMs = 10000;

struct HandleCloser {
  void operator()(sqlite3* handle) const noexcept { sqlite3_close_v2(handle); }
};
using Handle = std::unique_ptr<sqlite3, HandleCloser>;

Handle Open(const std::string& path, int flags) {
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  Handle owned(handle);
  if (rc != SQLITE_OK)
    throw StorageError(StorageFailure::Other, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyWaitMs);
  return owned;
}

void Execute(sqlite3* handle, const char* sql) {
  if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw StorageError(StorageFailure::Other, sqlite3_errmsg(handle));
}

}  // namespace

void CopySqliteDatabase(const std::string& from, const std::string& to) {
  const Handle source = Open(from, SQLITE_OPEN_READWRITE);
  const Handle target = Open(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // The snapshot: a read transaction the backup's steps share. Without it each step reads
  // afresh, and a commit by a clerk in between starts the copy over.
  Execute(source.get(), "BEGIN; SELECT COUNT(*) FROM sqlite_schema;");
  sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
  if (!backup) throw StorageError(StorageFailure::Other, sqlite3_errmsg(target.get()));
  int rc = SQLITE_OK;
  do {
    rc = sqlite3_backup_step(backup, kPagesPerStep);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(10);
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) throw StorageError(StorageFailure::Other, sqlite3_errstr(rc));
  Execute(source.get(), "COMMIT;");
  // The copy took the source's WAL mark with its first page: a copy is one file of its own,
  // and the server puts a database it opens back into WAL mode.
  Execute(target.get(), "PRAGMA journal_mode=DELETE;");
}

bool SqliteFileHoldsTable(const std::string& path, const std::string& table) {
  const Handle handle = Open(path, SQLITE_OPEN_READONLY);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle.get(),
                         "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1",
                         -1, &statement, nullptr) != SQLITE_OK)
    throw StorageError(StorageFailure::Other, sqlite3_errmsg(handle.get()));
  sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(statement);
  const bool holds = rc == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
  sqlite3_finalize(statement);
  if (rc != SQLITE_ROW) throw StorageError(StorageFailure::Other, sqlite3_errmsg(handle.get()));
  return holds;
}

}  // namespace zuvararu
