#pragma once
// The plainest form of the plan packet's rows, the reference the dataset cases are compared
// with: one struct per row in a std::vector, texts as std::string, whole numbers as int64_t,
// floats and dates (days since 1899-12-30) as double, in the packet's column order.
// Thread rule: value types and pure functions.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DataPacket.h"

struct PlainPlanRow {
  std::string actUsua;
  double actHora;
  std::string actEsta;
  int64_t codEmpr;
  int64_t rmtPled;
  double codEmpl;
  std::string nroCont;
  double codBene;
  int64_t codConc;
  double valPlan;
  double fecPago;
  double codTerc;
  std::string indOper;
  int64_t numCuot;
};

// Calls `visitor.text`, `.whole`, `.real` or `.date` on each column of `row`, in order.
template <typename Visitor>
void VisitColumns(const PlainPlanRow& row, Visitor& visitor) {
  visitor.text(row.actUsua);
  visitor.date(row.actHora);
  visitor.text(row.actEsta);
  visitor.whole(row.codEmpr);
  visitor.whole(row.rmtPled);
  visitor.real(row.codEmpl);
  visitor.text(row.nroCont);
  visitor.real(row.codBene);
  visitor.whole(row.codConc);
  visitor.real(row.valPlan);
  visitor.date(row.fecPago);
  visitor.real(row.codTerc);
  visitor.text(row.indOper);
  visitor.whole(row.numCuot);
}

// Requires: `packet` has the plan packet's 14 columns and no nulls.
std::vector<PlainPlanRow> PlainPlanRows(const DataPacket& packet);

// Display texts: numbers by std::to_chars (floats in shortest form), dates as
// dd/mm/yyyy with hh:mm:ss when there is a time of day, texts as they are.
std::string PlainText(int64_t value);
std::string PlainText(double value);
std::string PlainDateText(double days);

// The first row (from the first) whose NRO_CONT begins with `key`, letter case ignored;
// -1 when none does.
int PlainLocate(const std::vector<PlainPlanRow>& rows, std::string_view key);
