#include "server/PlanWriter.h"

#include <optional>
#include <string>
#include <vector>

#include "server/ServerErrors.h"
#include "server/ValueConversion.h"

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
  for (size_t i = 0; i < change.fields.size() && i < values.size(); ++i)
    if (UpperAscii(change.fields[i].name) == name) return values[i];
  return std::nullopt;
}

long Company(const std::optional<Variant>& value) {
  if (!value || value->isEmptyOrNull()) throw UserError("Falta el valor del campo COD_EMPR");
  return value->toInt();
}

void CheckKey(const ChangeRecord& change, const std::vector<Variant>& values,
              const std::function<bool(long)>& permitted) {
  const long company = Company(Find(change, values, "COD_EMPR"));
  if (!permitted(company)) throw NoPermission(company);
  const auto number = Find(change, values, "RMT_PLED");
  if (!number || number->isEmptyOrNull()) throw UserError("Falta el valor del campo RMT_PLED");
}

}  // namespace

void ApplyPlanChange(Connection& c, const ChangeRecord& change,
                     const std::function<bool(long)>& permitted) {
  std::vector<SqlValue> params;
  auto next = [&](SqlValue value) {
    params.push_back(std::move(value));
    return c.placeholder(static_cast<int>(params.size()));
  };
  if (change.kind == ChangeKind::Insert) {
    CheckKey(change, change.newValues, permitted);
    std::string names, marks;
    for (const Column& column : PlanColumns())
      if (auto v = Find(change, change.newValues, column.name)) {
        names += (names.empty() ? "" : ", ") + std::string(column.name);
        marks += (marks.empty() ? "" : ", ") + next(ToSqlValue(*v, column.type));
      }
    c.run("INSERT INTO NM_PLEDU (" + names + ") VALUES (" + marks + ")", params);
    return;
  }
  CheckKey(change, change.oldValues, permitted);
  std::string sql;
  if (change.kind == ChangeKind::Modify) {
    CheckKey(change, change.newValues, permitted);
    std::string sets;
    for (const Column& column : PlanColumns())
      if (auto v = Find(change, change.newValues, column.name))
        sets += (sets.empty() ? "" : ", ") + std::string(column.name) + " = " +
                next(ToSqlValue(*v, column.type));
    if (sets.empty()) return;
    sql = "UPDATE NM_PLEDU SET " + sets;
  } else {
    sql = "DELETE FROM NM_PLEDU";
  }
  std::string where;
  for (const Column& column : PlanColumns())
    if (auto v = Find(change, change.oldValues, column.name)) {
      params.push_back(ToSqlValue(*v, column.type));
      where += (where.empty() ? " WHERE " : " AND ") +
               c.nullSafeEquals(column.name, static_cast<int>(params.size()));
    }
  if (c.run(sql + where, params).changes != 1) throw StaleRecord();
}

void ApplyCounterInsert(Connection& c, const ChangeRecord& change,
                        const std::function<bool(long)>& permitted) {
  if (change.kind != ChangeKind::Insert)
    throw NotAllowed("DtsPTrabajo", "counter change other than insert");
  const long company = Company(Find(change, change.newValues, "COD_EMPR"));
  if (!permitted(company)) throw NoPermission(company);
  const auto table = Find(change, change.newValues, "NOM_TABL");
  const auto number = Find(change, change.newValues, "RMT_MAXI");
  if (!table || table->isEmptyOrNull() || !number || number->isEmptyOrNull())
    throw UserError("Faltan valores del contador");
  c.run("INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (" + c.placeholder(1) + ", " +
            c.placeholder(2) + ", " + c.placeholder(3) + ")",
        {static_cast<int64_t>(company), ToSqlValue(*table, ftString),
         ToSqlValue(*number, ftInteger)});
}
