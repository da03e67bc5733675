#pragma once
// The database schema: the suite's tables the module's statements name, and the
// server's own tables (users, their companies, sessions, programs). Versioned: the
// table SCHEMA_VERSION holds the version; upgrades run in order, each in a transaction.
// Thread rule: call on one connection; concurrent callers on other connections wait
// for the write lock.

#include "server/ServerExport.h"
#include "server/storage/Connection.h"

namespace zuvararu {

// 1: the tables and the counter guard; 2: the company guard on GN_CORMT; 3: the notes
// on records (ZR_NOTES) and the history of posted changes (ZR_CHANGE_LOG); 4: the failed
// sign-ons and lock-outs (ZR_SIGNON_FAILURES); 5: client reads held to the request's
// companies (PostgreSQL row security; SQLite needs nothing stored); 6: the outcomes of
// change requests by their ids (ZR_REQUESTS); 7: the server's own keys (ZR_SERVER_KEYS);
// 8: each user's last good sign-on (ZR_USERS.LAST_SIGNON_AT).
inline constexpr int kSchemaVersion = 8;

// Creates the schema or upgrades it to `version` (an older one only to test upgrades);
// then secures client access. Requires: 1 <= version <= kSchemaVersion.
ZUVARARU_EXPORT void CreateOrUpgradeSchema(Connection& connection, int version = kSchemaVersion);
// 0 when the database holds no schema yet.
ZUVARARU_EXPORT int SchemaVersion(Connection& connection);
// Raises StorageOpenError, naming both versions, unless the schema is kSchemaVersion: none
// or an older one asks for `init`, a newer one for the program that made it.
ZUVARARU_EXPORT void RequireCurrentSchema(Connection& connection);

}  // namespace zuvararu
