#include "server/PlanWriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/ChangeLog.h"
#include "server/ServerErrors.h"
#include "server/ValueConversion.h"

namespace zuvararu {

namespace {

using enum TFieldType;

struct Column {
  const char* name;
  TFieldType type;
};

const std::vector<Column>& PlanColumns() {
  static const std::vector<Column> columns{
      {"ACT_USUA", ftString},    {"ACT_HORA", ftDateTime}, {"ACT_ESTA", ftFixedChar},
      {"COD_EMPR", ftSmallint},  {"RMT_PLED", ftInteger},  {"COD_EMPL", ftFloat},
      {"NRO_CONT", ftString},    {"COD_BENE", ftFloat},    {"COD_CONC", ftSmallint},
      {"VAL_PLAN", ftFloat},     {"FEC_PAGO", ftDateTime}, {"COD_TERC", ftFloat},
      {"IND_OPER", ftFixedChar}, {"NUM_CUOT", ftSmallint}};
  return columns;
}

// The value of `name` among the change's fields, or none when the change lacks it.
std::optional<Variant> Find(const ChangeRecord& change, const std::vector<Variant>& values,
                            const std::string& name) {
  // Stops at the shorter of the two lists, so a field without a value counts as absent. Just the
  // change's own name is folded, so `name` must be passed in capitals.
  for (size_t i = 0; i < change.fields.size() && i < values.size(); ++i)
    if (UpperAscii(change.fields[i].name) == name) return values[i];
  return std::nullopt;
}

// A key column's whole number; a fraction is refused, not rounded to another key.
long KeyNumber(const std::optional<Variant>& value, const char* name, TFieldType type) {
  if (!value || value->isEmptyOrNull()) throw MissingValue(name);
  return static_cast<long>(WholeNumberOf(*value, type, name));
}

long Company(const std::optional<Variant>& value) {
  return KeyNumber(value, "COD_EMPR", ftSmallint);
}

// The declared columns of `table`, as the database states them (widths of its texts).
std::vector<SqlColumn> DeclaredColumns(Connection& c, const std::string& table) {
  // The false condition brings back the column descriptions without rows. `table` is joined into
  // the SQL as it stands, so pass a name fixed in the code, as both callers do.
  return c.run("SELECT * FROM " + table + " WHERE 1 = 0", {}).columns;
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so that accents do not
// use up width. "Año" takes 4 bytes, one of them a continuation, and counts as 3.
size_t Characters(const std::string& utf8) {
  size_t count = 0;
  for (unsigned char byte : utf8)
    if ((byte & 0xC0) != 0x80) ++count;
  return count;
}

// `value` for column `name`, refused when it is a text wider than the column: SQLite does
// not hold a text to its declared width, and PostgreSQL's refusal names no column.
SqlValue WithinWidth(const std::vector<SqlColumn>& columns, const std::string& name,
                     SqlValue value) {
  const auto* text = std::get_if<std::string>(&value);
  if (!text) return value;
  // A column that is not listed, has no positive size or is not of a text kind sets no limit here.
  for (const SqlColumn& column : columns)
    if (column.name == name && column.size > 0 &&
        (column.kind == ColumnKind::Text || column.kind == ColumnKind::FixedText) &&
        Characters(*text) > static_cast<size_t>(column.size))
      throw ValueTooLong(name, column.size);
  return value;
}

// A text the column could not give back as it came is refused naming the field.
void CheckStorableText(const Column& column, const Variant& value) {
  if (value.isEmptyOrNull() || IsStorableText(value)) return;
  for (const server_text::PlanFieldLabel& text : server_text::kPlanTexts)
    if (column.name == std::string_view(text.column)) throw UnstorableText(text.column, text.label);
  throw UnstorableText(column.name, column.name);
}

// A new plan, and a plan as a modification leaves it, carries what payroll needs to pay
// it. A modification's column it does not set keeps the original value it carries.
void CheckEssentials(const ChangeRecord& change) {
  for (const server_text::PlanFieldLabel& essential : server_text::kPlanEssentials) {
    std::optional<Variant> value = Find(change, change.newValues, essential.column);
    if (!value && change.kind == ChangeKind::Modify)
      value = Find(change, change.oldValues, essential.column);
    if (!value || value->isEmptyOrNull()) throw MissingPlanValue(essential);
  }
}

struct PlanKey {
  long company;
  std::string number;  // the history's record key
};

// Reads the key from one set of values and refuses a company the user may not write before looking
// at the number. Company 3 with RMT_PLED 120 gives {3, "120"}.
PlanKey CheckKey(const ChangeRecord& change, const std::vector<Variant>& values,
                 const std::function<bool(long)>& permitted) {
  const long company = Company(Find(change, values, "COD_EMPR"));
  if (!permitted(company)) throw NoPermission(company);
  const long number = KeyNumber(Find(change, values, "RMT_PLED"), "RMT_PLED", ftInteger);
  return PlanKey{company, std::to_string(number)};
}

// The stored form of each plan column the change carries, in column order.
std::vector<LoggedValue> Stored(const ChangeRecord& change, const std::vector<Variant>& values) {
  std::vector<LoggedValue> stored;
  for (const Column& column : PlanColumns())
    if (auto v = Find(change, values, column.name))
      stored.push_back(LoggedValue{column.name, ToSqlValue(*v, column.type, column.name)});
  return stored;
}

void Record(Connection& c, const ChangeRecord& change, const PlanKey& key,
            const ChangeStamp& stamp) {
  // An insertion leaves `before` empty, a deletion leaves `after` empty, and a modification fills
  // both.
  LoggedChange logged{"NM_PLEDU", key.company, key.number, change.kind, {}, {}};
  if (change.kind != ChangeKind::Insert) logged.before = Stored(change, change.oldValues);
  if (change.kind != ChangeKind::Delete) logged.after = Stored(change, change.newValues);
  RecordChange(c, logged, stamp);
}

}  // namespace

void ApplyPlanChange(Connection& c, const ChangeRecord& change,
                     const std::function<bool(long)>& permitted, const ChangeStamp& stamp) {
  std::vector<SqlValue> params;
  auto next = [&](SqlValue value) {
    params.push_back(std::move(value));
    return c.placeholder(static_cast<int>(params.size()));
  };
  auto newValue = [&, columns = std::vector<SqlColumn>()](const Column& column,
                                                          const Variant& value) mutable {
    if (columns.empty()) columns = DeclaredColumns(c, "NM_PLEDU");
    if (column.type == ftString || column.type == ftFixedChar) CheckStorableText(column, value);
    return WithinWidth(columns, column.name, ToSqlValue(value, column.type, column.name));
  };
  if (change.kind == ChangeKind::Insert) {
    const PlanKey key = CheckKey(change, change.newValues, permitted);
    CheckEssentials(change);
    std::string names, marks;
    for (const Column& column : PlanColumns())
      if (auto v = Find(change, change.newValues, column.name)) {
        names += (names.empty() ? "" : ", ") + std::string(column.name);
        marks += (marks.empty() ? "" : ", ") + next(newValue(column, *v));
      }
    c.run("INSERT INTO NM_PLEDU (" + names + ") VALUES (" + marks + ")", params);
    Record(c, change, key, stamp);
    return;
  }
  // A deletion is recorded under the key it had, a modification under the key it has now.
  PlanKey key = CheckKey(change, change.oldValues, permitted);
  std::string sql;
  if (change.kind == ChangeKind::Modify) {
    key = CheckKey(change, change.newValues, permitted);
    CheckEssentials(change);
    std::string sets;
    for (const Column& column : PlanColumns())
      if (auto v = Find(change, change.newValues, column.name))
        sets += (sets.empty() ? "" : ", ") + std::string(column.name) + " = " +
                next(newValue(column, *v));
    if (sets.empty()) return;
    sql = "UPDATE NM_PLEDU SET " + sets;
  } else {
    sql = "DELETE FROM NM_PLEDU";
  }
  std::string where;
  for (const Column& column : PlanColumns())
    if (auto v = Find(change, change.oldValues, column.name)) {
      params.push_back(ToSqlValue(*v, column.type, column.name));
      where += (where.empty() ? " WHERE " : " AND ") +
               c.nullSafeEquals(column.name, static_cast<int>(params.size()));
    }
  if (c.run(sql + where, params).changes != 1) throw StaleRecord();
  Record(c, change, key, stamp);
}

// Accepts insertions alone and writes no history row. A missing company is reported by its column
// name, while a missing table name or number shares one message.
void ApplyCounterInsert(Connection& c, const ChangeRecord& change,
                        const std::function<bool(long)>& permitted) {
  if (change.kind != ChangeKind::Insert)
    throw NotAllowed("DtsPTrabajo", "counter change other than insert");
  const long company = Company(Find(change, change.newValues, "COD_EMPR"));
  if (!permitted(company)) throw NoPermission(company);
  const auto table = Find(change, change.newValues, "NOM_TABL");
  const auto number = Find(change, change.newValues, "RMT_MAXI");
  if (!table || table->isEmptyOrNull() || !number || number->isEmptyOrNull())
    throw UserError(server_text::kCounterValuesMissing);
  const std::vector<SqlColumn> columns = DeclaredColumns(c, "GN_CORMT");
  c.run("INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (" + c.placeholder(1) + ", " +
            c.placeholder(2) + ", " + c.placeholder(3) + ")",
        {static_cast<int64_t>(company),
         WithinWidth(columns, "NOM_TABL", ToSqlValue(*table, ftString, "NOM_TABL")),
         ToSqlValue(*number, ftInteger, "RMT_MAXI")});
}

}  // namespace zuvararu
