#include "tests/support/RefusalReasons.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zuvararu {

namespace {

using enum TFieldType;

const char* const kTaken = "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";
const char* const kStale =
    "El registro fue modificado por otro usuario. Vuelva a consultar los datos.";

struct ReasonCase {
  const char* name;
  std::function<void()> call;
  Refusal expected;
};

Variant Small(int value) { return Variant(static_cast<int16_t>(value)); }
Variant Int(int value) { return Variant(static_cast<int32_t>(value)); }

// What the cases must leave as it was.
struct Snapshot {
  int counter;
  int plans;
  std::optional<double> amount;  // of plan `counter`
  bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* out) {
  *out << "counter " << s.counter << ", " << s.plans << " plans, amount "
       << (s.amount ? std::to_string(*s.amount) : "null");
}

Snapshot Take(AppServer& app, const std::string& token, NumberedCompany where) {
  const DataPacket counter =
      app.getRecords(token, "DtsPGnCormt", {},
                     {{"CODEMPR", ftUnknown, Int(where.company)},
                      {"NOMTABL", ftUnknown, Variant(AnsiString("'NM_PLEDU'"))}});
  const DataPacket plans = app.getRecords(
      token, "DtsPNmPledu",
      u"SELECT COUNT(*) AS N, SUM(CASE WHEN RMT_PLED = :N THEN VAL_PLAN END) AS V"
      " FROM NM_PLEDU WHERE COD_EMPR = :E",
      {{"N", ftInteger, Int(where.counter)}, {"E", ftSmallint, Small(where.company)}});
  const Variant amount = plans.value(0, 1);
  return Snapshot{counter.value(0, 0).toInt(), plans.value(0, 0).toInt(),
                  amount.isNull() ? std::nullopt : std::optional(amount.toDouble())};
}

}  // namespace

void ExpectEachRefusalWithItsReason(AppServer& app, const std::string& token,
                                    NumberedCompany where) {
  // A complete plan, all payroll needs to pay it, but for the concept where asked.
  const std::vector<FieldDef> planFields{{"COD_EMPR", ftSmallint}, {"RMT_PLED", ftInteger},
                                         {"COD_EMPL", ftFloat},    {"COD_CONC", ftSmallint},
                                         {"VAL_PLAN", ftFloat},    {"FEC_PAGO", ftDateTime}};
  auto plan = [](Variant company, Variant number, double value,
                 Variant payrollConcept = Small(500)) {
    return std::vector<Variant>{company,        number,         Variant(11000000.0),
                                payrollConcept, Variant(value), Variant::fromDateTime(45383.0)};
  };
  const std::vector<FieldDef> counterFields{
      {"COD_EMPR", ftSmallint}, {"NOM_TABL", ftString, 30}, {"RMT_MAXI", ftInteger}};
  const Variant company = Small(where.company);
  const Variant taken = Int(where.counter);
  const Variant next = Int(where.counter + 1);
  // The work dataset's statement on the company's counter, with the number read from it.
  auto counterStatement = [&](const char16_t* text) {
    return [&app, &token, text,
            params = std::vector<ParamValue>{{"CODEMPR", ftSmallint, company},
                                             {"RMTMAXI", ftInteger, taken}}] {
      app.execute(token, "DtsPTrabajo", text, params, {});
    };
  };
  const ReasonCase cases[] = {
      {"counter written back as it was read",
       counterStatement(u"UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI"
                        " WHERE COD_EMPR = :CODEMPR AND NOM_TABL = 'NM_PLEDU'"),
       {kTaken, refusal_reason::kNumberTaken}},
      {"first counter row posted after another workstation posted it",
       [&] {
         app.applyChange(token, "DtsPTrabajo",
                         {ChangeKind::Insert,
                          counterFields,
                          {},
                          {company, Variant(AnsiString("NM_PLEDU")), next}});
       },
       {kTaken, refusal_reason::kNumberTaken}},
      {"first counter row inserted by a statement when it exists",
       counterStatement(u"INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI)"
                        " VALUES (:CODEMPR, 'NM_PLEDU', :RMTMAXI)"),
       {kTaken, refusal_reason::kNumberTaken}},
      {"plan posted with a number already stored",
       [&] {
         app.applyChange(token, "DtsPNmPledu",
                         {ChangeKind::Insert, planFields, {}, plan(company, taken, 1)});
       },
       {kTaken, refusal_reason::kNumberTaken}},
      {"plan changed from values another user replaced",
       [&] {
         app.applyChange(
             token, "DtsPNmPledu",
             {ChangeKind::Modify, planFields, plan(company, taken, -1), plan(company, taken, 2)});
       },
       {kStale, refusal_reason::kStaleRecord}},
      {"plan posted without its concept",
       [&] {
         app.applyChange(
             token, "DtsPNmPledu",
             {ChangeKind::Insert, planFields, {}, plan(company, next, 1, Variant::Null())});
       },
       {"Falta el valor de Código", "missing-value:COD_CONC"}},
      {"unknown provider",
       [&] { app.getRecords(token, "DtsPNada", u"SELECT 1", {}); },
       {"Proveedor desconocido: DtsPNada", ""}},
      {"statement outside its provider",
       [&] { app.getRecords(token, "DtsPTemporal", u"SELECT * FROM ZR_USERS", {}); },
       {"Sentencia no permitida para el proveedor DtsPTemporal", ""}},
  };
  const Snapshot before = Take(app, token, where);
  for (const ReasonCase& c : cases) EXPECT_EQ(RefusalOf(c.call), c.expected) << c.name;
  EXPECT_EQ(Take(app, token, where), before);
}

}  // namespace zuvararu
