#pragma once
// Fills, on the plan being inserted or edited, what payroll needs to pay it and the server
// asks of every plan: the company's first employee, its first concept, a payment date and
// `amount`, which may mark the plan. The plan dataset's own rules run as for typed values.

#include <string>

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/DateUtils.h"
#include "tests/support/TestDatabase.h"

inline void FillPlanEssentials(TDataSet& plans, const TestDatabase& db, int company,
                               double amount) {
  const std::string where = " WHERE COD_EMPR = " + std::to_string(company);
  const auto employee = db.scalar("SELECT MIN(COD_EMPL) FROM BI_EMPLE" + where).value_or(0);
  const auto payrollConcept = db.scalar("SELECT MIN(COD_CONC) FROM NM_CONCE" + where).value_or(0);
  plans.FieldByName("COD_EMPL")->setAsFloat(static_cast<double>(employee));
  plans.FieldByName("COD_CONC")->setAsInteger(static_cast<int32_t>(payrollConcept));
  plans.FieldByName("FEC_PAGO")->setAsDateTime(EncodeDate(2024, 6, 1));
  plans.FieldByName("VAL_PLAN")->setAsFloat(amount);
}
