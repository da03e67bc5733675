#pragma once
// Backups of a PostgreSQL database with PostgreSQL's own tools, pg_dump (its custom format)
// and pg_restore, of the version the cluster runs. The tools are given the database's
// connection as an argument, without its password: that goes to them in their environment
// (PGPASSWORD), never on a command line, which `ps` shows to every user of the machine.
// Thread rule: call from one thread at a time.

#include <string>

#include "server/ChildProcess.h"

namespace zuvararu {

// pg_dump of the database at `url` into the open file `output`.
ChildOutcome DumpPgDatabase(const std::string& url, int output);
// pg_restore of the backup `file` into the database at `url`, owned by the URL's user and
// without the grants of the database the backup was made of (the server makes its own
// client roles' grants again), all in one transaction: a restore that fails leaves nothing.
ChildOutcome RestorePgDatabase(const std::string& url, const std::string& file);

}  // namespace zuvararu
