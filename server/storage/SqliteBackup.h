#pragma once
// Copies of a SQLite database through SQLite's online backup API, page by page: from one read
// snapshot held for the whole copy, so that clerks go on posting (the database is in WAL
// mode: a reader holds no writer back) and the copy holds exactly what was committed when it
// began, whatever is committed while it runs.
// Thread rule: any thread; each call opens its own handles.

#include <string>

namespace zuvararu {

// Copies the database file `from` (which must exist) into `to`, replacing what `to` holds in
// one transaction of its own: a copy that fails leaves `to` as it was. `to` is left with a
// rollback journal, one file alone (the server puts a database it opens into WAL mode).
// Raises StorageError with SQLite's reason.
void CopySqliteDatabase(const std::string& from, const std::string& to);
// Whether the file `path` is a SQLite database holding a table named `table` (as written
// in its CREATE TABLE). Raises StorageError for a file that is no SQLite database.
bool SqliteFileHoldsTable(const std::string& path, const std::string& table);

}  // namespace zuvararu
