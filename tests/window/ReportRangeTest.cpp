// The base window's reports command through the plan window, on SQLite and PostgreSQL:
// the range the clerk accepts lists exactly the company's plans paid on those days, a
// new range replaces the last one, cancelling or a refused range changes nothing, a
// record being edited or inserted is not thrown away, and a company switch drops the range.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "suite/base/ReportDateRange.h"
#include "tests/support/PlanEssentials.h"
#include "tests/support/SignedOnModule.h"

namespace {

// Runs each test once per backend named by the parameter, on a signed-on module built anew for it.
// A test drives the window through request(), which plays the clerk in the range dialog, and then
// compares the rows left in plans() with counts that inDatabase() takes from the server by its own
// SQL. Message dialogs and the application's exception display both write to `shown`, so a test
// can tell a silent outcome from a reported one.
class ReportsCommand : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The flag is not part of the fixture, so a value left by an earlier test would otherwise
    // still stand when the module is built.
    gBoParamsCarga = false;
    module_ = std::make_unique<SignedOnModule>(GetParam());
    App().setExceptionDisplay(
        [this](const UnicodeString& text) { shown.push_back(text.toUtf8()); });
    SetDialogResponder([this](const UnicodeString& text) {
      shown.push_back(text.toUtf8());
      return false;
    });
  }
  void TearDown() override {
    // The hooks capture this fixture, or locals of a finished request(), so they are cleared
    // first; the module then goes while none of them can be called.
    SetReportDateRangeResponder({});
    SetDialogResponder({});
    App().setExceptionDisplay({});
    module_.reset();
  }

  TFrmNmPledu& window() { return module_->window(); }
  SClientDataSet& plans() { return *module_->dm().QrzUvAraru; }

  // The clerk asks for the reports and accepts `range`; returns whether the dialog took it.
  bool request(const ReportRange& range) {
    bool accepted = false;
    // The responder refers to this call's locals and to `range`, so it serves the click below and
    // no later one: a test that clicks by itself has to install its own first.
    SetReportDateRangeResponder([&](TReportDateRange& dialog) {
      // Counts dialogs that really opened; it stays 0 when the command stops before asking.
      ++asked;
      dialog.setRange(range);
      accepted = dialog.Accept();
      return accepted;
    });
    // The responder runs inside Click(), so `accepted` is settled on return. It stays false if no
    // dialog opens.
    window().SpdBttnReportes()->Click();
    return accepted;
  }
  // The company's plans paid from `first` to `last` (both included), as the database
  // counts them with a condition of its own.
  int64_t inDatabase(int company, const char* first, const char* dayAfterLast) const {
    // The upper bound is the day after the last one, and excluded: a plan paid on 2024-03-31 at
    // 15:00 counts under < '2024-04-01' but would be lost under <= '2024-03-31'. A query without a
    // value gives -1, which no record count can equal.
    return module_->db()
        .scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = " + std::to_string(company) +
                " AND FEC_PAGO >= '" + first + "' AND FEC_PAGO < '" + dayAfterLast + "'")
        .value_or(-1);
  }
  // Whether every listed plan is the company's and paid inside `range`.
  bool allListedWithin(int company, const ReportRange& range) {
    // Moves the cursor, and returns true for an empty list, so callers also compare the number of
    // rows.
    for (plans().First(); !plans().Eof(); plans().Next()) {
      // The whole part of a TDateTime is the day and the fraction the time. Without floor, a plan
      // paid at 18:00 on the last day would be range.end + 0.75 and seem to fall outside.
      const double paid = std::floor(module_->dm().QrzUvAraruFEC_PAGO->AsDateTime());
      if (module_->dm().QrzUvAraruCOD_EMPR->AsInteger() != company || paid < range.start ||
          paid > range.end)
        return false;
    }
    return true;
  }

  std::unique_ptr<SignedOnModule> module_;
  std::vector<std::string> shown;
  int asked = 0;
};

// Equal counts and allListedWithin() together prove an exact list: the right number of rows, and
// none from another company or day. Either check alone would let a wrong list through.
TEST_P(ReportsCommand, TheGridListsExactlyTheCompanysPlansPaidInTheRange) {
  const struct {
    const char* name;
    ReportRange range;
    const char* first;
    const char* dayAfterLast;
  } cases[] = {
      {"March", {EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)}, "2024-03-01", "2024-04-01"},
      {"OneDay", {EncodeDate(2024, 5, 10), EncodeDate(2024, 5, 10)}, "2024-05-10", "2024-05-11"},
      {"TheWholeYear",
       {EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)},
       "2024-01-01",
       "2025-01-01"},
      {"NoPlans", {EncodeDate(2030, 1, 1), EncodeDate(2030, 12, 31)}, "2030-01-01", "2031-01-01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(request(c.range));
    EXPECT_TRUE(shown.empty());
    ASSERT_TRUE(plans().Active());
    EXPECT_EQ(plans().RecordCount(), inDatabase(1, c.first, c.dayAfterLast));
    EXPECT_TRUE(allListedWithin(1, c.range));
    EXPECT_EQ(window().DBGFrm()->DataSource()->DataSet(), &plans());
  }
  // The demo plans are all paid in 2024.
  EXPECT_EQ(inDatabase(1, "2024-01-01", "2025-01-01"),
            module_->db().scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1").value_or(-1));
}

TEST_P(ReportsCommand, ThePlansFirstAndLastDaysAreIncluded) {
  plans().First();
  const double day = std::floor(module_->dm().QrzUvAraruFEC_PAGO->AsDateTime());
  // Remembered by key because each accepted range changes the list, so the cursor's position says
  // nothing about this plan.
  const int plan = module_->dm().QrzUvAraruRMT_PLED->AsInteger();
  // Puts the plan's day at both ends, at the end and at the start. For day 45000 the ranges are
  // 45000 to 45000, 44970 to 45000 and 45000 to 45030.
  for (const ReportRange range :
       {ReportRange{day, day}, ReportRange{day - 30, day}, ReportRange{day, day + 30}}) {
    ASSERT_TRUE(request(range));
    EXPECT_TRUE(plans().Locate(u"RMT_PLED", Variant(plan))) << range.start << " " << range.end;
  }
}

TEST_P(ReportsCommand, ANewRangeReplacesTheLastOne) {
  ASSERT_TRUE(request({EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)}));
  ASSERT_TRUE(request({EncodeDate(2024, 6, 1), EncodeDate(2024, 6, 30)}));
  EXPECT_EQ(plans().RecordCount(), inDatabase(1, "2024-06-01", "2024-07-01"));
  // Rules out a pass in which June has no plans and both counts are 0.
  EXPECT_GT(plans().RecordCount(), 0);
}

TEST_P(ReportsCommand, CancellingOrARefusedRangeChangesNothing) {
  const UnicodeString statement = plans().CommandText();
  const int listed = plans().RecordCount();
  // Cleared after the starting state is read, so that the total below covers just the two
  // attempts.
  SignedOnModule::requests().clear();
  SetReportDateRangeResponder([&](TReportDateRange&) { return false; });
  window().SpdBttnReportes()->Click();
  EXPECT_FALSE(request({EncodeDate(2024, 3, 31), EncodeDate(2024, 3, 1)}));
  // A single message for two attempts: the reversed range is reported, the cancelled dialog says
  // nothing.
  EXPECT_EQ(shown,
            std::vector<std::string>{"La fecha final no puede ser anterior a la fecha inicial"});
  EXPECT_EQ(plans().CommandText(), statement);
  EXPECT_EQ(plans().RecordCount(), listed);
  EXPECT_EQ(SignedOnModule::requests().total(), 0);
}

TEST_P(ReportsCommand, ARecordBeingEditedIsNotThrownAway) {
  plans().First();
  plans().Edit();
  // An unsaved change, which has to survive the command.
  module_->dm().QrzUvAraruNUM_CUOT->setAsInteger(7);
  request({EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)});
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Guarde o cancele el registro en edición antes de pedir el reporte"});
  EXPECT_EQ(plans().State(), TDataSetState::dsEdit);
  EXPECT_EQ(module_->dm().QrzUvAraruNUM_CUOT->AsInteger(), 7);
  plans().Cancel();
}

TEST_P(ReportsCommand, APlanBeingInsertedIsNotThrownAway) {
  const int64_t stored =
      module_->db().scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1").value_or(-1);
  plans().Insert();
  FillPlanEssentials(plans(), module_->db(), 1, 1250000.5);
  module_->dm().QrzUvAraruNUM_CUOT->setAsInteger(7);
  request({EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)});
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Guarde o cancele el registro en edición antes de pedir el reporte"});
  ASSERT_EQ(plans().State(), TDataSetState::dsInsert);
  EXPECT_EQ(module_->dm().QrzUvAraruNUM_CUOT->AsInteger(), 7);
  EXPECT_EQ(module_->dm().QrzUvAraruVAL_PLAN->AsFloat(), 1250000.5);
  // Nothing of it was lost: the plan can still be stored as typed.
  plans().Post();
  EXPECT_EQ(module_->db()
                .scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1 AND NUM_CUOT = 7 AND "
                        "VAL_PLAN = 1250000.5")
                .value_or(-1),
            1);
  EXPECT_EQ(module_->db().scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1").value_or(-1),
            stored + 1);
}

TEST_P(ReportsCommand, ACompanySwitchDropsTheRange) {
  ASSERT_TRUE(request({EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)}));
  window().cmbEmpresa()->setCodigo(u"2");
  EXPECT_EQ(plans().RecordCount(),
            module_->db().scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 2").value_or(-1));
  // Checks the statement too, since matching counts alone could hide a date condition that happens
  // to exclude nothing.
  EXPECT_EQ(plans().CommandText().indexOf(u"FEC_PAGO"), -1);
  // The same days asked again must now be combined with company 2, not with the company of the
  // first request.
  ASSERT_TRUE(request({EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)}));
  EXPECT_EQ(plans().RecordCount(), inDatabase(2, "2024-03-01", "2024-04-01"));
  EXPECT_TRUE(allListedWithin(2, {EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)}));
  // Going back must list company 1 in full: neither its own earlier range nor the one just
  // accepted for company 2 may return.
  window().cmbEmpresa()->setCodigo(u"1");
  EXPECT_EQ(plans().RecordCount(),
            module_->db().scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1").value_or(-1));
}

// The generator makes the backend's name the test's suffix in place of an index; gtest accepts
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, ReportsCommand, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
