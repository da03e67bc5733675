#pragma once
// The history of posted changes, table ZR_CHANGE_LOG: one row per change the server
// applied, written on the change's connection inside its transaction, so a refused or
// rolled-back change leaves no row and no client can skip or forge one. CHANGE_KIND is
// 'A' (insert), 'M' (modify) or 'B' (delete); BEFORE_VALUES and AFTER_VALUES are JSON
// objects of field name to stored value (numbers, texts, timestamps as their text,
// null), in the order given: every field for an insert (after) and a delete (before),
// the changed fields only for a modification. A modification that changed no field is
// not recorded.
// Thread rule: a function on one connection.

#include <string>
#include <vector>

#include "platform/db/DataPacket.h"
#include "server/ChangeStamp.h"
#include "server/storage/Connection.h"

namespace zuvararu {

struct LoggedValue {
  std::string field;
  SqlValue value;
};

struct LoggedChange {
  std::string table;
  long company = 0;
  std::string recordKey;  // the key's values besides the company, joined by ";"
  ChangeKind kind = ChangeKind::Insert;
  std::vector<LoggedValue> before;  // Modify and Delete
  std::vector<LoggedValue> after;   // Insert and Modify
};

// 'A', 'M' or 'B'.
char ChangeKindCode(ChangeKind kind) noexcept;

void RecordChange(Connection& connection, const LoggedChange& change, const ChangeStamp& stamp);

}  // namespace zuvararu
