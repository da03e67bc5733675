#pragma once
// Rows the plan-rule tests rely on, added to the demo data: in company 1 the employee 900
// with his contract C-900 and two family members (one without last name), the employee
// 901 with C-901, the third party 77 and the concept 599 without name; in company 2 an
// employee, a third party and a concept numbered 0, and an employee 900 of its own; and
// company 1 plans 9001 to 9005 of known shapes.

#include "tests/support/TestDatabase.h"

inline void AddPlanFixtures(const TestDatabase& db) {
  db.exec(
      "INSERT INTO BI_EMPLE VALUES (1, 900, 'Ana María', 'Rojas Díaz', 'E900');"
      "INSERT INTO BI_EMPLE VALUES (1, 901, 'Pedro', 'Gil', NULL);"
      "INSERT INTO NM_CONTR VALUES (1, 900, 'C-900', NULL);"
      "INSERT INTO NM_CONTR VALUES (1, 901, 'C-901', NULL);"
      "INSERT INTO BI_FAMIL VALUES (1, 900, 9001, 'Luis', NULL);"
      "INSERT INTO BI_FAMIL VALUES (1, 900, 9002, 'Eva', 'Rojas');"
      "INSERT INTO GN_TERCE VALUES (1, 77, 'Colegio', 'Mayor');"
      "INSERT INTO NM_CONCE VALUES (1, 599, NULL);"
      "INSERT INTO BI_EMPLE VALUES (2, 0, 'Cero', 'Nadie', 'E0');"
      "INSERT INTO BI_EMPLE VALUES (2, 900, 'Otra', 'Empresa', 'X900');"
      "INSERT INTO NM_CONTR VALUES (2, 900, 'C-900', NULL);"
      "INSERT INTO GN_TERCE VALUES (2, 0, 'Ninguno', 'Tercero');"
      "INSERT INTO NM_CONCE VALUES (2, 0, 'Sin concepto');"
      // ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, RMT_PLED, COD_EMPL, NRO_CONT, COD_BENE,
      // COD_CONC, VAL_PLAN, FEC_PAGO, COD_TERC, IND_OPER, NUM_CUOT
      "INSERT INTO NM_PLEDU VALUES ('DEMO', NULL, 'A', 1, 9001, 900, 'C-900', 900, 500, 1, NULL,"
      " 77, 'A', 1);"
      "INSERT INTO NM_PLEDU VALUES ('DEMO', NULL, 'A', 1, 9002, 900, NULL, 9002, 500, 1, NULL,"
      " 0, 'A', 1);"
      "INSERT INTO NM_PLEDU VALUES ('DEMO', NULL, 'A', 1, 9003, 900, 'C-901', 9001, 500, 1, NULL,"
      " 0, 'A', 1);"
      "INSERT INTO NM_PLEDU VALUES ('DEMO', NULL, 'A', 1, 9004, 900, 'C-900', 12345, 42, 1, NULL,"
      " 0, 'A', 1);"
      "INSERT INTO NM_PLEDU VALUES ('DEMO', NULL, 'A', 1, 9005, NULL, NULL, NULL, 599, 1, NULL,"
      " 0, 'A', 1);");
}
