#pragma once
// The database schema: the suite's tables the module's statements name, and the
// server's own tables (users, their companies, sessions, programs). Versioned: the
// table SCHEMA_VERSION holds the version; upgrades run in order, each in a transaction.
// Thread rule: call on one connection; concurrent callers on other connections wait
// for the write lock.

#include "server/storage/Connection.h"

inline constexpr int kSchemaVersion = 1;

// Creates the schema or upgrades it to kSchemaVersion; then secures client access.
void CreateOrUpgradeSchema(Connection& connection);
// 0 when the database holds no schema yet.
int SchemaVersion(Connection& connection);
