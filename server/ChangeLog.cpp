/*
 * Turns one change into a row of ZR_CHANGE_LOG, with the values before and after it as JSON
 * objects. RecordChange picks the fields by the kind of change, JsonOf converts each value, and
 * Text makes the object the stored string. It runs on the caller's connection and commits nothing
 * itself, so the row shares the fate of the caller's transaction.
 */
#include "server/ChangeLog.h"

#include <nlohmann/json.hpp>

namespace zuvararu {

namespace {

using Json = nlohmann::ordered_json;

Json JsonOf(const SqlValue& value) {
  if (auto v = std::get_if<int64_t>(&value)) return *v;
  if (auto d = std::get_if<double>(&value)) return *d;
  if (auto t = std::get_if<std::string>(&value)) return *t;
  // Null, and blobs, which no logged table holds.
  return nullptr;
}

const SqlValue* Find(const std::vector<LoggedValue>& values, const std::string& field) {
  for (const LoggedValue& v : values)
    if (v.field == field) return &v.value;
  return nullptr;
}

SqlValue Text(const Json& object) {
  // The side a change does not have (before for an insert, after for a delete) is stored as SQL
  // null, not as the text "null".
  if (object.is_null()) return std::monostate{};
  // Escaped to ASCII: the text survives any code page on its way to a client.
  return object.dump(-1, ' ', true);
}

}  // namespace

char ChangeKindCode(ChangeKind kind) noexcept {
  switch (kind) {
    case ChangeKind::Insert:
      return 'A';
    case ChangeKind::Modify:
      return 'M';
    case ChangeKind::Delete:
      return 'B';
  }
  return '?';
}

void RecordChange(Connection& c, const LoggedChange& change, const ChangeStamp& stamp) {
  Json before = nullptr;
  Json after = nullptr;
  if (change.kind == ChangeKind::Modify) {
    before = Json::object();
    after = Json::object();
    for (const LoggedValue& v : change.after) {
      const SqlValue* old = Find(change.before, v.field);
      // With A=1, B=2 before and A=1, B=3 after, only B is kept: 2 in before, 3 in after. A field
      // missing from the old values counts as changed, with null as its old value.
      if (old && *old == v.value) continue;
      before[v.field] = old ? JsonOf(*old) : Json(nullptr);
      after[v.field] = JsonOf(v.value);
    }
    if (after.empty()) return;
  } else if (change.kind == ChangeKind::Insert) {
    after = Json::object();
    for (const LoggedValue& v : change.after) after[v.field] = JsonOf(v.value);
  } else {
    before = Json::object();
    for (const LoggedValue& v : change.before) before[v.field] = JsonOf(v.value);
  }
  std::string marks;
  for (int i = 1; i <= 8; ++i) marks += (i > 1 ? ", " : "") + c.placeholder(i);
  c.run(
      "INSERT INTO ZR_CHANGE_LOG (TABLE_NAME, COD_EMPR, RECORD_KEY, USER_CODE, CHANGE_TIME,"
      " CHANGE_KIND, BEFORE_VALUES, AFTER_VALUES) VALUES (" +
          marks + ")",
      {change.table, static_cast<int64_t>(change.company), change.recordKey, stamp.user, stamp.time,
       std::string(1, ChangeKindCode(change.kind)), Text(before), Text(after)});
}

}  // namespace zuvararu
