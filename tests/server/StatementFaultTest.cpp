// A fault at each statement of a change, through the core server on wrapped storage: a
// statement that fails, and a database connection that drops. A plan posted as the client
// posts it (counter read, counter write, plan insert with its history row, commit), a plan
// edited and a note added are tried with the fault at every statement in turn; after each
// fault the database holds the whole change or none of it (the counter never behind the
// plans, every plan with exactly its history row), the client is told plainly, and the
// change goes through once the fault is past. On both back-ends.

#include <memory>
#include <string>

#include "server/CoreAppServer.h"
#include "tests/server/FaultInjectionConnection.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

using enum TFieldType;

constexpr int kMostStatements = 60;  // far more than any change here takes

struct FaultCase {
  const char* name;
  InjectedFault fault;
  const char* message;  // what the client is told
};

const FaultCase kFaults[] = {
    {"a failed statement", InjectedFault::FailStatement,
     "Error interno del servidor de aplicaciones"},
    {"a dropped connection", InjectedFault::DropConnection,
     "Se perdió la conexión con la base de datos"},
};

const std::vector<FieldDef> kPlanFields{{"COD_EMPR", ftSmallint}, {"RMT_PLED", ftInteger},
                                        {"COD_EMPL", ftFloat},    {"COD_CONC", ftSmallint},
                                        {"VAL_PLAN", ftFloat},    {"FEC_PAGO", ftDateTime}};

// A complete plan of company 7 (employee 123, payment on the first of `month` 2024).
std::vector<Variant> PlanValues(int number, double value, int payrollConcept = 500, int month = 4) {
  return {Small(7),     Int(number),           Float(123), Small(payrollConcept),
          Float(value), DateOf(2024, month, 1)};
}

class StatementFaultTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    AppServerOptions options;
    options.clock = [this] { return now_; };
    faulty_ =
        std::make_unique<CoreAppServer>(OpenFaultInjectionStorage(db_->url(), plan_), options);
    token_ = faulty_->signOn(SignOnRequest{"DBYanuva", "ANA", "clave secreta"}).token;
  }

  // The plan's number, allocated and posted as the client does it.
  int postPlan(double value) {
    const DataPacket counter =
        faulty_->getRecords(token_, "DtsPGnCormt", UnicodeString(),
                            {ParamValue{"CODEMPR", ftSmallint, Small(7)},
                             ParamValue{"NOMTABL", ftString, Text("'NM_PLEDU'")}});
    const int number = counter.value(0, 0).toInt() + 1;
    faulty_->execute(token_, "DtsPTrabajo",
                     u"UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI WHERE COD_EMPR = 7 AND "
                     u"NOM_TABL = 'NM_PLEDU'",
                     {ParamValue{"RMTMAXI", ftInteger, Int(number)}}, {});
    faulty_->applyChange(
        token_, "DtsPNmPledu",
        ChangeRecord{ChangeKind::Insert, kPlanFields, {}, PlanValues(number, value)});
    return number;
  }

  // Runs `change` with `fault` at its first statement, then its second, and so on until it
  // goes through untouched; `check(failed)` looks at the database after each try.
  template <typename Change, typename Check>
  void everyStatement(const FaultCase& fault, Change&& change, Check&& check) {
    for (int statement = 1; statement <= kMostStatements; ++statement) {
      SCOPED_TRACE("fault at statement " + std::to_string(statement));
      plan_.arm(statement, fault.fault);
      const std::string message = MessageOf(change);
      plan_.disarm();
      if (!plan_.fired()) {
        EXPECT_EQ(message, "");
        check(false);
        return;
      }
      EXPECT_EQ(message, fault.message);
      check(true);
      if (::testing::Test::HasFatalFailure()) return;
    }
    ADD_FAILURE() << "the change never went through";
  }

  int64_t scalar(const std::string& sql) const { return db_->scalar(sql).value_or(-1); }

  // The counter is never behind the plans, and every plan posted here has exactly its one
  // history row and no history row names a plan that is not there.
  void expectPlansConsistent() const {
    EXPECT_GE(scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'"),
              scalar("SELECT MAX(RMT_PLED) FROM NM_PLEDU WHERE COD_EMPR = 7"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NM_PLEDU P WHERE P.COD_EMPR = 7 AND P.RMT_PLED > 3 AND"
                     " (SELECT COUNT(*) FROM ZR_CHANGE_LOG L WHERE L.TABLE_NAME = 'NM_PLEDU' AND"
                     " L.COD_EMPR = 7 AND L.CHANGE_KIND = 'A' AND"
                     " L.RECORD_KEY = CAST(P.RMT_PLED AS VARCHAR(20))) <> 1"),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_CHANGE_LOG WHERE TABLE_NAME = 'NM_PLEDU' AND"
                     " CHANGE_KIND = 'A'"),
              scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED > 3"));
  }

  FaultInjectionPlan plan_;
  std::unique_ptr<CoreAppServer> faulty_;
};

TEST_P(StatementFaultTest, APlanPostIsWholeOrAbsentAfterAFaultAtAnyStatement) {
  double value = 1000;
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    value += 1;
    int number = 0;
    everyStatement(
        fault, [&] { number = postPlan(value); },
        [&](bool failed) {
          expectPlansConsistent();
          const std::string stored =
              "SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND VAL_PLAN = " +
              std::to_string(value);
          EXPECT_EQ(scalar(stored), failed ? 0 : 1);
          if (!failed) {
            EXPECT_EQ(scalar(stored + " AND RMT_PLED = " + std::to_string(number)), 1)
                << "the acknowledged number";
          }
        });
  }
}

TEST_P(StatementFaultTest, APlanEditIsWholeOrAbsentAfterAFaultAtAnyStatement) {
  const struct {
    int number;
    double before;
    int payrollConcept;
    int month;
  } plans[] = {{1, 1500000.5, 500, 4}, {2, 800000, 501, 5}};  // one fixture plan per fault
  for (size_t i = 0; i < std::size(kFaults); ++i) {
    SCOPED_TRACE(kFaults[i].name);
    const std::string number = std::to_string(plans[i].number);
    everyStatement(
        kFaults[i],
        [&] {
          faulty_->applyChange(token_, "DtsPNmPledu",
                               ChangeRecord{ChangeKind::Modify, kPlanFields,
                                            PlanValues(plans[i].number, plans[i].before,
                                                       plans[i].payrollConcept, plans[i].month),
                                            PlanValues(plans[i].number, 2000,
                                                       plans[i].payrollConcept, plans[i].month)});
        },
        [&](bool failed) {
          EXPECT_EQ(
              scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = " + number +
                     " AND VAL_PLAN = " + std::to_string(failed ? plans[i].before : 2000.0)),
              1);
          EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_CHANGE_LOG WHERE TABLE_NAME = 'NM_PLEDU' AND"
                           " COD_EMPR = 7 AND CHANGE_KIND = 'M' AND RECORD_KEY = '" +
                           number + "'"),
                    failed ? 0 : 1);
        });
  }
}

TEST_P(StatementFaultTest, ANoteIsWholeOrAbsentAfterAFaultAtAnyStatement) {
  const std::vector<FieldDef> fields{{"COD_EMPR", ftSmallint},
                                     {"FORM_NAME", ftString, 60},
                                     {"RECORD_KEY", ftString, 200},
                                     {"NOTE_TEXT", ftString, 2000}};
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    const std::string text = std::string("Nota tras ") + fault.name;
    everyStatement(
        fault,
        [&] {
          faulty_->applyChange(
              token_, "DtsPNotas",
              ChangeRecord{ChangeKind::Insert,
                           fields,
                           {},
                           {Small(7), Text("FrmNmPledu"), Text("1"), Text(text.c_str())}});
        },
        [&](bool failed) {
          EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_NOTES WHERE NOTE_TEXT = '" + text + "'"),
                    failed ? 0 : 1);
        });
  }
}

// A fault of the database is no answer to the change: sent again under the same request
// id, the change is applied once the fault is past, and only once.
TEST_P(StatementFaultTest, AChangeSentAgainUnderItsIdAfterAFaultIsStoredOnce) {
  int number = 50;
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    ++number;
    const std::string id = "after-fault-" + std::to_string(number);
    const ChangeRecord insert{ChangeKind::Insert, kPlanFields, {}, PlanValues(number, 1), id};
    everyStatement(
        fault, [&] { faulty_->applyChange(token_, "DtsPNmPledu", insert); },
        [&](bool failed) {
          EXPECT_EQ(scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = " +
                           std::to_string(number)),
                    failed ? 0 : 1);
          EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_CHANGE_LOG WHERE TABLE_NAME = 'NM_PLEDU' AND"
                           " RECORD_KEY = '" +
                           std::to_string(number) + "'"),
                    failed ? 0 : 1);
          EXPECT_EQ(scalar("SELECT COUNT(*) FROM ZR_REQUESTS WHERE REQUEST_ID = '" + id + "'"),
                    failed ? 0 : 1);
        });
    EXPECT_EQ(MessageOf([&] { faulty_->applyChange(token_, "DtsPNmPledu", insert); }), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = " +
                     std::to_string(number)),
              1);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementFaultTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace

}  // namespace zuvararu
