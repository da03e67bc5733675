#pragma once
// Plans as the plan window sends them to the server: its fields, a complete plan of
// company 7 or another, and the change that inserts, modifies or deletes one.

#include <vector>

#include "tests/server/ServerFixture.h"

namespace zuvararu {

inline const std::vector<FieldDef> kPlanFields{
    {"COD_EMPR", TFieldType::ftSmallint}, {"RMT_PLED", TFieldType::ftInteger},
    {"COD_EMPL", TFieldType::ftFloat},    {"VAL_PLAN", TFieldType::ftFloat},
    {"FEC_PAGO", TFieldType::ftDateTime}, {"ACT_USUA", TFieldType::ftString, 8},
    {"COD_CONC", TFieldType::ftSmallint}, {"DtfNomConce", TFieldType::ftString, 40}};

// A complete plan: everything payroll needs to pay it.
inline std::vector<Variant> Plan(int company, int number, double value) {
  return {Small(company),     Int(number), Float(123), Float(value),
          DateOf(2024, 4, 1), Text("ANA"), Small(500), Text("calculado")};
}

inline ChangeRecord Change(ChangeKind kind, std::vector<Variant> oldValues,
                           std::vector<Variant> newValues) {
  return ChangeRecord{kind, kPlanFields, std::move(oldValues), std::move(newValues)};
}

}  // namespace zuvararu
