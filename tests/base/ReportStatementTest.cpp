// The statement the reports command opens the records with: the company's statement with
// the range beside the company, as placeholders whose values travel as parameters, and the
// texts of the range's bounds.

#include <gtest/gtest.h>

#include "platform/db/TClientDataSet.h"
#include "platform/rtl/DateUtils.h"
#include "suite/base/ReportStatement.h"
#include "tests/support/ErrorMessage.h"

namespace {

constexpr const char* kRange =
    "COD_EMPR = :P_COD_EMPR AND FEC_PAGO BETWEEN :P_FEC_INIC AND :P_FEC_FINA";

class ReportStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plans.FieldDefs().Add(u"COD_EMPR", TFieldType::ftSmallint);
    plans.FieldDefs().Add(u"NRO_CONT", TFieldType::ftString, 12);
    plans.CreateDataSet();
  }
  TClientDataSet plans{nullptr};
};

struct StatementCase {
  const char* name;
  const char16_t* base;
  const char16_t* andItem;  // null: this load brought none
  std::vector<const char16_t*> items;
  std::string text;  // the statement, or the refusal's message
  std::vector<const char16_t*> paramNames;
};

TEST_F(ReportStatementTest, TheRangeStandsBesideTheCompanyBeforeTheLoadsConditions) {
  const std::vector<StatementCase> cases = {
      {"AStatementWithoutConditions",
       u"SELECT * FROM NM_PLEDU\r\n",
       nullptr,
       {},
       std::string("SELECT * FROM NM_PLEDU WHERE ") + kRange,
       {u"P_COD_EMPR", u"P_FEC_INIC", u"P_FEC_FINA"}},
      {"TheOriginalsOwnCompanyConditionIsLeftAlone",
       u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7",
       nullptr,
       {},
       std::string("SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7 AND ") + kRange,
       {u"P_COD_EMPR", u"P_FEC_INIC", u"P_FEC_FINA"}},
      {"TheLoadsConditionsFollowTheRange",
       u"SELECT * FROM NM_PLEDU",
       u"AND COD_CONC = 500",
       {u"NRO_CONT=1-2"},
       std::string("SELECT * FROM NM_PLEDU WHERE ") + kRange +
           " AND (COD_CONC = 500) AND NRO_CONT = :PFILTRO1",
       {u"PFILTRO1", u"P_COD_EMPR", u"P_FEC_INIC", u"P_FEC_FINA"}},
      {"ARefusedConditionRaisesTheBuildersError",
       u"SELECT * FROM NM_PLEDU",
       u"AND 1 = 1) OR (1 = 1",
       {},
       "Filtro de parámetros no válido: AND 1 = 1) OR (1 = 1",
       {}},
  };
  const ReportRange march{EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)};
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList items;
    for (const char16_t* item : c.items) items.Add(item);
    const UnicodeString andItem(c.andItem ? c.andItem : u"");
    FormStatement statement;
    const std::string error = MessageOf([&] {
      statement = BuildReportStatement(c.base, u"COD_EMPR", u"FEC_PAGO", 7, march,
                                       c.andItem ? &andItem : nullptr, &items, plans);
    });
    EXPECT_EQ(error.empty() ? statement.text.toUtf8() : error, c.text);
    ASSERT_EQ(statement.params.size(), c.paramNames.size());
    for (size_t i = 0; i < c.paramNames.size(); ++i)
      EXPECT_EQ(statement.params[i].first, c.paramNames[i]);
  }
}

TEST_F(ReportStatementTest, TheParametersHoldTheCompanyAndTheWholeDaysOfTheRange) {
  const FormStatement statement = BuildReportStatement(
      u"SELECT * FROM NM_PLEDU", u"COD_EMPR", u"FEC_PAGO", 12,
      {EncodeDate(2024, 2, 1) + 0.75, EncodeDate(2024, 2, 29) + 0.25}, nullptr, nullptr, plans);
  ASSERT_EQ(statement.params.size(), 3u);
  EXPECT_EQ(statement.params[0].second.type(), VarType::Integer);
  EXPECT_EQ(statement.params[0].second.toInt(), 12);
  EXPECT_EQ(statement.params[1].second.toString(), u"2024-02-01 00:00:00.000");
  EXPECT_EQ(statement.params[2].second.toString(), u"2024-02-29 23:59:59.999");
}

TEST(ReportRangeTexts, EachDayRunsFromItsFirstToItsLastInstant) {
  const struct {
    const char* name;
    TDateTime day;
    const char16_t* start;
    const char16_t* end;
  } cases[] = {
      {"Midnight", EncodeDate(2024, 3, 1), u"2024-03-01 00:00:00.000", u"2024-03-01 23:59:59.999"},
      {"TheTimeOfDayIsIgnored", EncodeDate(2024, 2, 29) + 0.999, u"2024-02-29 00:00:00.000",
       u"2024-02-29 23:59:59.999"},
      {"AYearsLastDay", EncodeDate(1999, 12, 31), u"1999-12-31 00:00:00.000",
       u"1999-12-31 23:59:59.999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RangeStartText(c.day), c.start);
    EXPECT_EQ(RangeEndText(c.day), c.end);
  }
}

}  // namespace
