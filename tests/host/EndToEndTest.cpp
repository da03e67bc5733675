// A clerk's work in the plan window through the host: inserting a plan with the keyboard
// alone, a code the rules refuse, a delete that asks first and a query by example, each
// checked against what the database then holds.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/Exceptions.h"
#include "suite/base/FormaMaestro.h"
#include "suite/controls/YSDBQbe.h"
#include "tests/host/ClerkSession.h"

namespace {

using Texts = std::vector<std::string>;

// A case of a table goes by its name, in test names and in messages.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  // gtest allows only letters, digits and underscores in a parameterised test's name and needs
  // each name in a table to be different, so a case's name must keep to both.
  return info.param.name;
}
// The constraint keeps this overload to types that have a name member. gtest finds PrintTo by
// argument-dependent lookup, so it has to stay in the namespace of the case structs.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// How a plan typed in full is posted.
struct PostCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool leaveLastEdit;  // Tab out of the last edit before posting
};

class KeyboardInsert : public ClerkSession, public testing::WithParamInterface<PostCase> {
 protected:
  // Company 1's plan counter.
  int64_t counter() const {
    // A missing counter row gives -1, which matches no expected count, so the comparison fails
    // with a readable value.
    return db_->scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 1 AND NOM_TABL = 'NM_PLEDU'")
        .value_or(-1);
  }
};

TEST_P(KeyboardInsert, StoresEveryTypedValueUnderTheCompanysNextPlanNumber) {
  const std::string employee =
      std::to_string(db_->scalar("SELECT MIN(COD_EMPL) FROM BI_EMPLE WHERE COD_EMPR = 1").value());
  // The payment date is typed as the form shows a stored plan's.
  const int shownPlan = plans().FieldByName("RMT_PLED")->AsInteger();
  const QString date = widget<QLineEdit>("DBEdit4")->text();
  // The same plan's date is taken twice: as the form's text, to type, and as the database's text,
  // to compare. The test then needs no date format of its own.
  const Texts storedDate = storedRow("SELECT FEC_PAGO FROM NM_PLEDU WHERE COD_EMPR = 1 AND " +
                                     ("RMT_PLED = " + std::to_string(shownPlan)));
  ASSERT_EQ(storedDate.size(), 1u);
  // The new plan's number comes from this counter, and the stored row is looked up below as plan
  // 341. That literal has to move together with kCompanyPlans.
  ASSERT_EQ(counter(), kCompanyPlans);

  press(Qt::Key_Insert);
  ASSERT_EQ(plans().State(), TDataSetState::dsInsert);
  // A fatal failure inside a helper returns only from the helper. This wrapper ends the test too,
  // instead of letting it type into a page that is not showing.
  ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));
  EXPECT_TRUE(widget<QLineEdit>("DBEdtNroCont")->isReadOnly()) << "the contract is not typed";
  const QString code = QString::fromStdString(employee);
  // The order matters: the edits are filled from first to last, and DBEdit13 at the end is the one
  // the posting key may find still focused.
  const struct {
    const char* edit;
    QString text;
  } entries[] = {{"DBEdtCodEmpl", code}, {"DBEdit2", code}, {"DBEdit5", "101"}, {"DBEdit7", "500"},
                 {"DBEdit3", "2500000"}, {"DBEdit4", date}, {"DBEdit13", "12"}};
  for (size_t i = 0; i < std::size(entries); ++i) {
    ASSERT_NO_FATAL_FAILURE(typeInto(entries[i].edit, entries[i].text));
    const bool last = i + 1 == std::size(entries);
    // Six Tabs are pressed between the seven edits, and a seventh only when leaveLastEdit is set.
    // Without it the posting key arrives while the "12" in DBEdit13 has not been left, so posting
    // has to take that text up as well.
    if (!last || GetParam().leaveLastEdit) press(Qt::Key_Tab);
  }
  press(GetParam().key, GetParam().modifiers);

  EXPECT_EQ(shown_, Texts{});
  EXPECT_EQ(plans().State(), TDataSetState::dsBrowse);
  // The hour differs from run to run, so only its presence is compared, as "1". NRO_CONT is
  // expected as "NULL" because the contract edit is read-only and nothing was typed there.
  EXPECT_EQ(storedRow("SELECT ACT_USUA, ACT_ESTA, ACT_HORA IS NOT NULL, IND_OPER, COD_EMPL,"
                      " COD_BENE, COD_TERC, COD_CONC, VAL_PLAN, FEC_PAGO, NUM_CUOT, NRO_CONT"
                      " FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = 341"),
            (Texts{"DEMO", "A", "1", "A", employee, employee, "101", "500", "2500000",
                   storedDate[0], "12", "NULL"}));
  // The counter, the table and the grid are checked apart: each must have grown by exactly one, so
  // a plan posted twice or a grid that was not refreshed fails.
  EXPECT_EQ(counter(), kCompanyPlans + 1);
  EXPECT_EQ(planCount("1 = 1"), kCompanyPlans + 1);
  EXPECT_EQ(gridRows(), kCompanyPlans + 1);
}

const PostCase kPostCases[] = {
    {"CtrlSAfterLeavingTheLastEdit", Qt::Key_S, Qt::ControlModifier, true},
    {"EnterInTheLastEdit", Qt::Key_Return, Qt::NoModifier, false},
};
INSTANTIATE_TEST_SUITE_P(Posting, KeyboardInsert, testing::ValuesIn(kPostCases),
                         CaseName<PostCase>);

using CodeRules = ClerkSession;

TEST_F(CodeRules, AnUnknownThirdPartyIsRefusedOnceAndThePreviousCodeShowsAgain) {
  // The test rests on code 55 being absent from the demo data; if it were added there, the refusal
  // below would not come.
  ASSERT_EQ(db_->scalar("SELECT COUNT(*) FROM GN_TERCE WHERE COD_TERC = 55"), 0);
  ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));
  auto* thirdParty = widget<QLineEdit>("DBEdit5");
  const QString previous = thirdParty->text();
  // Both the edit's text and the field's value are noted before typing, so the end of the test can
  // tell that the two went back together.
  const double previousCode = plans().FieldByName("COD_TERC")->AsFloat();
  ASSERT_FALSE(previous.isEmpty());

  ASSERT_NO_FATAL_FAILURE(typeInto("DBEdit5", "55"));
  EXPECT_EQ(plans().State(), TDataSetState::dsEdit) << "typing edits the stored plan";
  press(Qt::Key_Tab);

  // The whole list is compared, so a second showing of the same message fails as well as none.
  EXPECT_EQ(shown_, Texts{"Código de Tercero No Válido"});
  EXPECT_EQ(thirdParty->text(), previous);
  EXPECT_EQ(plans().FieldByName("COD_TERC")->AsFloat(), previousCode);
}

struct DeleteCase {
  const char* name;
  bool answer;  // the clerk's answer to the question
};

class DeleteQuestion : public ClerkSession, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteQuestion, CtrlDeleteAsksAndTheAnswerDecidesWhetherThePlanGoes) {
  // The answer is set before the key press, because the question comes up while that press is
  // being handled.
  answer_ = GetParam().answer;
  const int plan = plans().FieldByName("RMT_PLED")->AsInteger();
  auto* grid = widget<QTableView>("DBGFrm");
  grid->setFocus(Qt::TabFocusReason);
  // Focus can arrive only after pending window events are handled, so the test waits for it up to
  // kWaitMs before it sends the keys.
  ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }, kWaitMs));

  press(Qt::Key_Delete, Qt::ControlModifier);

  EXPECT_EQ(asked_, Texts{"¿Borrar el registro?"});
  EXPECT_EQ(shown_, Texts{});
  // Answering yes gives gone = 1: no row is left for the plan and kCompanyPlans - 1 in all.
  // Answering no gives 0: the plan's one row and the full count stay.
  const int gone = GetParam().answer ? 1 : 0;
  EXPECT_EQ(planCount("RMT_PLED = " + std::to_string(plan)), 1 - gone);
  EXPECT_EQ(planCount("1 = 1"), kCompanyPlans - gone);
  EXPECT_EQ(gridRows(), kCompanyPlans - gone);
}

const DeleteCase kDeleteCases[] = {{"AnsweredSi", true}, {"AnsweredNo", false}};
INSTANTIATE_TEST_SUITE_P(Answers, DeleteQuestion, testing::ValuesIn(kDeleteCases),
                         CaseName<DeleteCase>);

// One criterion of the query-by-example dialog and the same condition in SQL.
struct QbeCase {
  const char* name;
  const char16_t* field;
  const char* value;
  const char* condition;
};

class QueryByExample : public ClerkSession, public testing::WithParamInterface<QbeCase> {};

TEST_P(QueryByExample, TheGridShowsThePlansTheCriterionHoldsFor) {
  TYSDBQbe& qbe = *form().DBQbe1();
  TYQbeCriteria criteria = qbe.Criteria();
  TQbeCriterion* criterion = criteria.Find(GetParam().field);
  ASSERT_NE(criterion, nullptr);
  criterion->value = UnicodeString::fromUtf8(GetParam().value);
  try {
    qbe.QueryByCriteria(criteria);  // what the dialog's Aceptar does
  } catch (const Exception& error) {
    ADD_FAILURE() << "the query failed: " << error.Message().toUtf8();
  }

  EXPECT_EQ(shown_, Texts{});
  const int64_t expected = planCount(GetParam().condition);
  EXPECT_LT(expected, kCompanyPlans) << "the criterion narrows";
  EXPECT_EQ(gridRows(), expected);

  // The status line says the list is narrowed, as long as it is; the clerk's key lists
  // every plan again.
  const std::string filter =
      "Filtro: " + std::to_string(expected) + " de " + std::to_string(kCompanyPlans) + " planes";
  auto status = [this] { return form().LblStatus()->Caption().toUtf8(); };
  EXPECT_NE(status().find(" \u2014 " + filter), std::string::npos) << status();
  plans().Last();
  EXPECT_NE(status().find(filter), std::string::npos) << "moving keeps it: " << status();
  press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(gridRows(), kCompanyPlans);
  EXPECT_EQ(status().find("Filtro"), std::string::npos) << status();
  EXPECT_EQ(shown_, Texts{});
}

using Filter = ClerkSession;

// The File menu's command does what the key does.
TEST_F(Filter, QuitarFiltroListsEveryPlanAgain) {
  TYSDBQbe& qbe = *form().DBQbe1();
  TYQbeCriteria criteria = qbe.Criteria();
  criteria.Find(u"COD_CONC")->value = u"500";
  qbe.QueryByCriteria(criteria);
  ASSERT_LT(gridRows(), kCompanyPlans);
  EXPECT_EQ(form().QuitarFiltro1()->Caption(), u"&Quitar filtro\tCtrl+Shift+F");
  form().QuitarFiltro1()->Click();
  EXPECT_EQ(gridRows(), kCompanyPlans);
  EXPECT_FALSE(qbe.Filtered());
  EXPECT_TRUE(qbe.Criteria().Find(u"COD_CONC")->value.isEmpty()) << "the criteria are forgotten";
}

// The value is what a clerk types and the condition is the same in SQL. O'Brien has one quote when
// typed and two inside the SQL literal, so the dialog's query must treat the quote as text.
const QbeCase kQbeCases[] = {
    {"ConceptCode", u"COD_CONC", "500", "COD_CONC = 500"},
    {"ContractWithAQuoteIsText", u"NRO_CONT", "O'Brien", "NRO_CONT = 'O''Brien'"},
};
INSTANTIATE_TEST_SUITE_P(Criteria, QueryByExample, testing::ValuesIn(kQbeCases), CaseName<QbeCase>);

}  // namespace
