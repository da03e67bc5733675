// Plan changes by key with the stale-modification refusal, company rights, and the
// counter that only increases, so that two clerks never store the same plan number.

#include <atomic>
#include <thread>

#include "tests/server/PlanChanges.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/ProcessLocale.h"
#include "tests/support/Refusal.h"

namespace zuvararu {

namespace {

using enum TFieldType;

// `values` of kPlanFields with the field `name` holding `value`.
std::vector<Variant> With(std::vector<Variant> values, const char* name, Variant value) {
  for (size_t i = 0; i < kPlanFields.size(); ++i)
    if (kPlanFields[i].name == name) values[i] = std::move(value);
  return values;
}

// One text answers a changed amount, a null taken for a value and a row that is gone; the client's
// remedy is the same, to fetch again.
const char* const kStale =
    "El registro fue modificado por otro usuario. Vuelva a consultar los datos.";
// Shared by a duplicate plan insert, a counter write that does not raise the counter, and a second
// insert of the first counter row.
const char* const kTaken = "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";

class ChangeTest : public ServerTest {
 protected:
  DataPacket plan(int company, int number) {
    return get(
        "DtsPNmPledu",
        "SELECT COD_EMPR, RMT_PLED, COD_EMPL, VAL_PLAN, FEC_PAGO, ACT_USUA, COD_CONC FROM NM_PLEDU"
        " WHERE COD_EMPR = :E AND RMT_PLED = :N",
        {ParamValue{"E", ftSmallint, Int(company)}, ParamValue{"N", ftInteger, Int(number)}});
  }
  void apply(const ChangeRecord& change) { server_->applyChange(token_, "DtsPNmPledu", change); }
};

TEST_P(ChangeTest, InsertModifyDeleteByKey) {
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 1000.25)));
  // ASSERT stops the test here, because the next lines read row 0 and need it to exist.
  ASSERT_EQ(plan(7, 4).rowCount(), 1u);
  EXPECT_EQ(plan(7, 4).value(0, 3), Float(1000.25));
  EXPECT_EQ(plan(7, 4).value(0, 4), DateOf(2024, 4, 1));

  // The client's original values are the ones it fetched (dates included).
  std::vector<Variant> fetched(plan(7, 4).values);
  // The query returned six values and kPlanFields names seven fields, so the last one is added by
  // hand to keep values and fields paired.
  fetched.push_back(Text("calculado"));
  apply(Change(ChangeKind::Modify, fetched, Plan(7, 4, 2000)));
  EXPECT_EQ(plan(7, 4).value(0, 3), Float(2000));

  // The original must carry 2000, the amount just stored; with 1000.25 the delete would be refused
  // as stale.
  apply(Change(ChangeKind::Delete, Plan(7, 4, 2000), {}));
  EXPECT_EQ(plan(7, 4).rowCount(), 0u);
}

TEST_P(ChangeTest, AmountsKeepTheirCentsInTheClerksLocale) {
  const struct {
    const char* label;
    double amount;
  } cases[] = {
      {"a plan with cents", 3650000.5},   {"cents only", 0.25},
      {"a negative amount", -1234567.89}, {"beyond six decimals", 1.0 / 3},
      {"a large amount", 1.5e20},
  };
  ColombianProcessLocale clerks;
  int number = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ++number;
    apply(Change(ChangeKind::Insert, {}, Plan(7, number, c.amount)));
    EXPECT_EQ(plan(7, number).value(0, 3), Float(c.amount));
    // The original amount goes back to the server as the stale check's parameter.
    apply(Change(ChangeKind::Modify, Plan(7, number, c.amount), Plan(7, number, c.amount * 2)));
    EXPECT_EQ(plan(7, number).value(0, 3), Float(c.amount * 2));
    apply(Change(ChangeKind::Delete, Plan(7, number, c.amount * 2), {}));
    EXPECT_EQ(plan(7, number).rowCount(), 0u);
  }
}

TEST_P(ChangeTest, StaleOriginalValuesAreRefusedAndNothingIsOverwritten) {
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 1000)));
  apply(Change(ChangeKind::Modify, Plan(7, 4, 1000), Plan(7, 4, 1500)));  // the other clerk
  struct Case {
    const char* label;
    ChangeRecord change;
  } cases[] = {
      {"modify with an old amount", Change(ChangeKind::Modify, Plan(7, 4, 1000), Plan(7, 4, 9999))},
      {"delete with an old amount", Change(ChangeKind::Delete, Plan(7, 4, 1000), {})},
      {"modify of a null read as a value",
       Change(ChangeKind::Modify,
              {Small(7), Int(3), Float(456), Float(0), Null(), Text("PEDRO"), Small(500), Null()},
              Plan(7, 3, 1))},
      {"modify of a row deleted meanwhile",
       Change(ChangeKind::Modify, Plan(7, 99, 1), Plan(7, 99, 2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MessageOf([&] { apply(c.change); }), kStale);
  }
  EXPECT_EQ(plan(7, 4).value(0, 3), Float(1500));
  // A null original matches a stored null.
  apply(Change(ChangeKind::Modify,
               {Small(7), Int(3), Float(456), Null(), Null(), Text("PEDRO"), Small(500), Null()},
               Plan(7, 3, 1)));
  EXPECT_EQ(plan(7, 3).value(0, 3), Float(1));
}

// What payroll needs to pay a plan: a new plan, or a plan as a change leaves it, without
// its employee, concept, value or payment date is refused naming the field by its label,
// with the reason that names the column, and nothing is stored.
TEST_P(ChangeTest, APlanWithoutWhatPayrollNeedsIsRefusedNamingTheField) {
  std::vector<Variant> stored(plan(7, 1).values);
  stored.push_back(Text("calculado"));
  struct Case {
    const char* label;
    ChangeRecord change;
    const char* message;
    const char* reason;
  };
  const auto insert = [](std::vector<Variant> values) {
    return Change(ChangeKind::Insert, {}, std::move(values));
  };
  const auto modify = [&](std::vector<Variant> values) {
    return Change(ChangeKind::Modify, stored, std::move(values));
  };
  const std::vector<Case> cases = {
      {"new without employee", insert(With(Plan(7, 4, 1), "COD_EMPL", Null())),
       "Falta el valor de Identificación", "missing-value:COD_EMPL"},
      {"new without concept", insert(With(Plan(7, 4, 1), "COD_CONC", Null())),
       "Falta el valor de Código", "missing-value:COD_CONC"},
      {"new without value", insert(With(Plan(7, 4, 1), "VAL_PLAN", Null())),
       "Falta el valor de Valor Plan", "missing-value:VAL_PLAN"},
      {"new without payment date", insert(With(Plan(7, 4, 1), "FEC_PAGO", Null())),
       "Falta el valor de Fecha de Pago", "missing-value:FEC_PAGO"},
      {"new with none of them: the first in the record's order",
       insert(With(With(With(With(Plan(7, 4, 1), "COD_EMPL", Null()), "COD_CONC", Null()),
                        "VAL_PLAN", Null()),
                   "FEC_PAGO", Null())),
       "Falta el valor de Identificación", "missing-value:COD_EMPL"},
      {"new that leaves the column out",
       ChangeRecord{ChangeKind::Insert,
                    {{"COD_EMPR", ftSmallint},
                     {"RMT_PLED", ftInteger},
                     {"COD_EMPL", ftFloat},
                     {"VAL_PLAN", ftFloat},
                     {"FEC_PAGO", ftDateTime}},
                    {},
                    {Small(7), Int(4), Float(123), Float(1), DateOf(2024, 4, 1)}},
       "Falta el valor de Código", "missing-value:COD_CONC"},
      {"changed to no employee", modify(With(stored, "COD_EMPL", Null())),
       "Falta el valor de Identificación", "missing-value:COD_EMPL"},
      {"changed to no concept", modify(With(stored, "COD_CONC", Null())),
       "Falta el valor de Código", "missing-value:COD_CONC"},
      {"changed to no value", modify(With(stored, "VAL_PLAN", Null())),
       "Falta el valor de Valor Plan", "missing-value:VAL_PLAN"},
      {"changed to no payment date", modify(With(stored, "FEC_PAGO", Null())),
       "Falta el valor de Fecha de Pago", "missing-value:FEC_PAGO"},
      {"changed, keeping a stored plan's missing value",
       Change(ChangeKind::Modify,
              {Small(7), Int(3), Float(456), Null(), Null(), Text("PEDRO"), Small(500), Null()},
              {Small(7), Int(3), Float(456), Null(), DateOf(2024, 6, 1), Text("ANA"), Small(500),
               Null()}),
       "Falta el valor de Valor Plan", "missing-value:VAL_PLAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(RefusalOf([&] { apply(c.change); }), (Refusal{c.message, c.reason}));
  }
  EXPECT_EQ(plan(7, 4).rowCount(), 0u);
  EXPECT_EQ(plan(7, 1).values, std::vector<Variant>(stored.begin(), stored.end() - 1));
  EXPECT_EQ(plan(7, 3).value(0, 4), Null());
  // The contract may stay empty, as may the number of instalments.
  const std::vector<FieldDef> withContract = [] {
    std::vector<FieldDef> fields = kPlanFields;
    fields.push_back({"NRO_CONT", ftString, 12});
    fields.push_back({"NUM_CUOT", ftSmallint});
    return fields;
  }();
  std::vector<Variant> noContract = Plan(7, 4, 1);
  noContract.push_back(Null());
  noContract.push_back(Null());
  apply(ChangeRecord{ChangeKind::Insert, withContract, {}, noContract});
  EXPECT_EQ(plan(7, 4).rowCount(), 1u);
}

TEST_P(ChangeTest, OnlyThePermittedCompaniesAreWritten) {
  EXPECT_EQ(MessageOf([&] { apply(Change(ChangeKind::Insert, {}, Plan(9, 2, 1))); }),
            "No tiene permiso para la empresa 9");
  EXPECT_EQ(MessageOf([&] { apply(Change(ChangeKind::Delete, Plan(9, 1, 1), {})); }),
            "No tiene permiso para la empresa 9");
  // The old row belongs to company 7, which the user may write. The refusal names 9, so the
  // company in the new values is checked too, and a plan cannot be moved out to another company.
  EXPECT_EQ(
      MessageOf([&] { apply(Change(ChangeKind::Modify, Plan(7, 1, 1500000.5), Plan(9, 1, 1))); }),
      "No tiene permiso para la empresa 9");
  EXPECT_EQ(plan(9, 2).rowCount(), 0u);
}

TEST_P(ChangeTest, ADuplicatePlanNumberAsksToPostAgain) {
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 1)));
  EXPECT_EQ(MessageOf([&] { apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 2))); }), kTaken);
  // The two inserts differ in amount, so 1 shows that the first plan stayed and the second did not
  // replace it.
  EXPECT_EQ(plan(7, 4).value(0, 3), Float(1));
}

const char* const kCounterUpdate[] = {" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI ",
                                      " WHERE COD_EMPR = 7", " AND NOM_TABL = 'NM_PLEDU'"};

// Ends each line with CR LF, the last one included: {"a", "b"} gives "a\r\nb\r\n".
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

TEST_P(ChangeTest, TheCounterOnlyIncreases) {
  const UnicodeString update =
      UnicodeString::fromUtf8(Lines({kCounterUpdate[0], kCounterUpdate[1], kCounterUpdate[2]}));
  auto write = [&](int number) {
    return server_->execute(token_, "DtsPTrabajo", update,
                            {ParamValue{"RMTMAXI", ftInteger, Int(number)}}, {});
  };
  EXPECT_EQ(write(4), 1);
  // The second clerk read 3 as well and now writes 4 again; then an older value.
  for (int number : {4, 2}) EXPECT_EQ(MessageOf([&] { write(number); }), kTaken) << number;
  EXPECT_EQ(get("DtsPGnCormt", "",
                {ParamValue{"CODEMPR", ftUnknown, Int(7)},
                 ParamValue{"NOMTABL", ftUnknown, Text("'NM_PLEDU'")}})
                .value(0, 0),
            Int(4));
}

TEST_P(ChangeTest, TheFirstCounterRowIsInsertedOnce) {
  const std::vector<FieldDef> fields{
      {"COD_EMPR", ftSmallint}, {"NOM_TABL", ftString, 30}, {"RMT_MAXI", ftInteger}};
  const ChangeRecord first{ChangeKind::Insert, fields, {}, {Small(8), Text("NM_PLEDU"), Int(1)}};
  server_->applyChange(token_, "DtsPTrabajo", first);
  // Two clerks may both find no counter for company 8 and both insert 1. The second gets the same
  // text as a refused update, so a client can handle both in one way.
  EXPECT_EQ(MessageOf([&] { server_->applyChange(token_, "DtsPTrabajo", first); }), kTaken);
  const ChangeRecord foreign{ChangeKind::Insert, fields, {}, {Small(9), Text("NM_PLEDU"), Int(1)}};
  EXPECT_EQ(MessageOf([&] { server_->applyChange(token_, "DtsPTrabajo", foreign); }),
            "No tiene permiso para la empresa 9");
}

// Each statement runs for its user, in this order, through the work dataset: the
// database holds it to that user's companies (ANA 7 and 8, LUIS 8).
TEST_P(ChangeTest, CountersAreWrittenForTheUsersCompaniesOnly) {
  const std::string luis = signOn("LUIS", "otra");
  struct Case {
    const char* label;
    const std::string& token;
    const char* text;
    int changed;
    const char* message;
  } cases[] = {
      {"ANA raises company 7's counter", token_,
       "UPDATE GN_CORMT SET RMT_MAXI = 4 WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'", 1, ""},
      {"ANA inserts company 8's first counter", token_,
       "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (8, 'NM_PLEDU', 1)", 1, ""},
      {"LUIS raises company 8's counter", luis,
       "UPDATE GN_CORMT SET RMT_MAXI = 3 WHERE COD_EMPR = 8 AND NOM_TABL = 'NM_PLEDU'", 1, ""},
      {"LUIS may not raise company 7's", luis,
       "UPDATE GN_CORMT SET RMT_MAXI = 9 WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'", 0,
       "No tiene permiso para la empresa 7"},
      {"LUIS may not insert one of company 7", luis,
       "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (7, 'NM_CONTR', 1)", 0,
       "No tiene permiso para la empresa 7"},
      {"ANA may not raise both of hers at once", token_,
       "UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 1 WHERE COD_EMPR IN (7, 8)", 0,
       "Sentencia no permitida para el proveedor DtsPTrabajo"},
      {"ANA may not insert a counter her update then raises", token_,
       "INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (7, 'NM_PLEDU', 1)"
       " ON CONFLICT (COD_EMPR, NOM_TABL) DO UPDATE SET RMT_MAXI = 6",
       0, "Sentencia no permitida para el proveedor DtsPTrabajo"},
      {"ANA raises company 7's counter again", token_,
       "UPDATE GN_CORMT SET RMT_MAXI = 6 WHERE NOM_TABL = 'NM_PLEDU' AND COD_EMPR = 7", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    int changed = 0;
    EXPECT_EQ(MessageOf([&] {
                changed = server_->execute(c.token, "DtsPTrabajo", UnicodeString::fromUtf8(c.text),
                                           {}, {});
              }),
              c.message);
    EXPECT_EQ(changed, c.changed);
  }
  const DataPacket counters =
      get("DtsPTrabajo", "SELECT COD_EMPR, NOM_TABL, RMT_MAXI FROM GN_CORMT ORDER BY COD_EMPR");
  ASSERT_EQ(counters.rowCount(), 2u);
  EXPECT_EQ(counters.value(0, 0), Small(7));
  EXPECT_EQ(counters.value(0, 2), Int(6));
  EXPECT_EQ(counters.value(1, 0), Small(8));
  EXPECT_EQ(counters.value(1, 2), Int(3));
}

// Clerks allocate the way the plan window does (read the counter, write it back in a
// separate request, then store the plan), all at once; a refused write allocates again.
TEST_P(ChangeTest, ClerksPostingAtOnceNeverShareAPlanNumber) {
  constexpr int kClerks = 6;
  constexpr int kPlansEach = 15;
  const UnicodeString update =
      UnicodeString::fromUtf8(Lines({kCounterUpdate[0], kCounterUpdate[1], kCounterUpdate[2]}));
  std::vector<std::string> tokens;
  for (int i = 0; i < kClerks; ++i) tokens.push_back(signOn("ANA", "clave secreta"));
  std::atomic<int> refused{0};
  std::vector<std::thread> clerks;
  for (int i = 0; i < kClerks; ++i)
    clerks.emplace_back([&, token = tokens[static_cast<size_t>(i)]] {
      for (int posted = 0; posted < kPlansEach;) {
        try {
          const DataPacket counter =
              server_->getRecords(token, "DtsPGnCormt", {},
                                  {ParamValue{"CODEMPR", ftUnknown, Int(7)},
                                   ParamValue{"NOMTABL", ftUnknown, Text("'NM_PLEDU'")}});
          const int number = counter.value(0, 0).toInt() + 1;
          server_->execute(token, "DtsPTrabajo", update,
                           {ParamValue{"RMTMAXI", ftInteger, Int(number)}}, {});
          server_->applyChange(token, "DtsPNmPledu",
                               Change(ChangeKind::Insert, {}, Plan(7, number, posted)));
          ++posted;
        } catch (const EDatabaseError& e) {
          // What the plan window retries on: the reason, with the user's text beside it.
          if (e.reason() != refusal_reason::kNumberTaken || e.Message().toUtf8() != kTaken) throw;
          ++refused;
        }
      }
    });
  for (std::thread& clerk : clerks) clerk.join();
  const DataPacket numbers = get(
      "DtsPNmPledu",
      "SELECT COUNT(DISTINCT RMT_PLED) AS N, MAX(RMT_PLED) AS M FROM NM_PLEDU WHERE COD_EMPR = 7");
  EXPECT_EQ(numbers.value(0, 0).toInt(), 3 + kClerks * kPlansEach);
  EXPECT_EQ(numbers.value(0, 1).toInt(), 3 + kClerks * kPlansEach);
}

INSTANTIATE_TEST_SUITE_P(Backends, ChangeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
