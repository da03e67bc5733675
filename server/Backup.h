#pragma once
// Backups of a database and their restore, for the admin command line. On SQLite through
// SQLite's online backup API, from one snapshot while clerks go on posting; on PostgreSQL
// through pg_dump's custom format and pg_restore. A backup holds the password hashes: its
// file is its owner's only (0600), and it appears under its name only once complete, so a
// failed backup leaves an earlier one of the same name as it was.
// Thread rule: call from one thread; raises EDatabaseError with the administrator's text.

#include <string>

#include "server/ServerExport.h"

namespace zuvararu {

// Writes a backup of the database at `url` (initialised) into `file`, replacing it.
ZUVARARU_EXPORT void BackUpDatabase(const std::string& url, const std::string& file);
// Restores the backup `file` into the database at `url`, which must hold none of the
// server's tables (a new SQLite file, or a new PostgreSQL database made with createdb), then
// brings its schema up to this version and makes its client roles and their grants anew, as
// `init` does. Refuses a database that holds the server's tables, and changes nothing then.
ZUVARARU_EXPORT void RestoreDatabase(const std::string& url, const std::string& file);

}  // namespace zuvararu
