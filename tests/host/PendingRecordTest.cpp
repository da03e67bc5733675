// A plan being inserted or edited is never dropped unasked: switching company and closing
// the window ask "¿Desea guardar los cambios del registro?", and each answer does what it
// says: Sí posts (a post the server refuses keeps the record and undoes the switch or the
// close), No drops the changes and goes on, Cancelar keeps the record and undoes the
// switch or keeps the window open. On the X server the clerk answers the real box (Enter
// for Sí, the No button, Escape for Cancelar); offscreen a responder answers.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "suite/base/FormaMaestro.h"
#include "tests/controls/ModalDialog.h"
#include "tests/host/ClerkSession.h"
#include "tests/support/PlanEssentials.h"

namespace {

using Texts = std::vector<std::string>;

constexpr const char* kQuestion = "¿Desea guardar los cambios del registro?";
constexpr const char* kRefused = "No tiene permiso para la empresa 1";

enum class Pending { Insert, Edit };

struct PendingCase {
  const char* name;
  Pending pending;
  TQuestionAnswer answer;
  bool refused;  // the server refuses the post (the clerk lost the company meanwhile)
};

void PrintTo(const PendingCase& c, std::ostream* out) { *out << c.name; }

bool OnXServer() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

class PendingRecord : public ClerkSession, public testing::WithParamInterface<PendingCase> {
 protected:
  void SetUp() override {
    ClerkSession::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The real box answers on the X server; a responder would take its place.
    if (OnXServer()) SetDialogResponder({});
    plan_ = plans().FieldByName("RMT_PLED")->AsInteger();
    ASSERT_NE(plans().FieldByName("NUM_CUOT")->AsInteger(), 7);
  }
  void TearDown() override {
    // Whatever a case left pending goes without a question when the host unloads.
    SetQuestionResponder([](const UnicodeString&) { return TQuestionAnswer::No; });
    ClerkSession::TearDown();
    SetQuestionResponder({});
  }

  // The clerk starts a new plan, or changes the current one, typing 7 instalments.
  void makePending() {
    if (GetParam().pending == Pending::Insert) {
      press(Qt::Key_Insert);
      ASSERT_EQ(plans().State(), TDataSetState::dsInsert);
      FillPlanEssentials(plans(), *db_, 1, 1250000);
    }
    ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));
    ASSERT_NO_FATAL_FAILURE(typeInto("DBEdit13", "7"));
    ASSERT_EQ(plans().State(), pendingState());
    if (GetParam().refused)
      db_->exec("DELETE FROM ZR_USER_COMPANIES WHERE USER_CODE = 'DEMO' AND COD_EMPR = 1");
  }
  TDataSetState pendingState() const {
    return GetParam().pending == Pending::Insert ? TDataSetState::dsInsert : TDataSetState::dsEdit;
  }

  // Runs `act`, which asks the question, and answers it as the case says.
  template <typename Act>
  void answering(Act&& act) {
    const TQuestionAnswer answer = GetParam().answer;
    if (!OnXServer()) {
      SetQuestionResponder([this, answer](const UnicodeString& text) {
        asked_.push_back(text.toUtf8());
        return answer;
      });
      act();
      SetQuestionResponder({});
      return;
    }
    WithModalDialog(act, [this, answer](QWidget& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      ASSERT_NE(box, nullptr) << "the question is no message box";
      asked_.push_back(box->text().toStdString());
      if (answer == TQuestionAnswer::Yes) {
        QTest::keyClick(box, Qt::Key_Return);
      } else if (answer == TQuestionAnswer::Cancel) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        for (QPushButton* button : box->findChildren<QPushButton*>())
          if (button->text() == QStringLiteral("No")) button->click();
      }
    });
  }

  // Whether the record went on to the server; whether it is still there to be finished.
  bool posted() const { return GetParam().answer == TQuestionAnswer::Yes && !GetParam().refused; }
  bool kept() const { return GetParam().answer == TQuestionAnswer::Cancel || GetParam().refused; }

  // What the database holds afterwards: a new plan with 7 instalments, or the changed one.
  void expectStored() const {
    const int64_t sevens = planCount("NUM_CUOT = 7 AND RMT_PLED " +
                                     std::string(GetParam().pending == Pending::Insert
                                                     ? "> " + std::to_string(kCompanyPlans)
                                                     : "= " + std::to_string(plan_)));
    EXPECT_EQ(sevens, posted() ? 1 : 0);
    EXPECT_EQ(planCount("1 = 1"),
              kCompanyPlans + (posted() && GetParam().pending == Pending::Insert ? 1 : 0));
  }
  // The record as the clerk left it: same state, his 7 still in the edit.
  void expectKept() {
    EXPECT_EQ(plans().State(), pendingState());
    EXPECT_EQ(widget<QLineEdit>("DBEdit13")->text(), QStringLiteral("7"));
    if (GetParam().pending == Pending::Edit) {
      EXPECT_EQ(plans().FieldByName("RMT_PLED")->AsInteger(), plan_);
    }
  }
  Texts shownExpected() const { return GetParam().refused ? Texts{kRefused} : Texts{}; }

  int plan_ = 0;
};

TEST_P(PendingRecord, ACompanySwitchAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(makePending());
  auto* companies = widget<QComboBox>("cmbEmpresa");
  ASSERT_NE(companies, nullptr);
  ASSERT_EQ(form().cmbEmpresa()->Codigo().toUtf8(), "1");
  companies->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([companies] { return companies->hasFocus(); }, kWaitMs));

  answering([companies] { QTest::keyClick(companies, Qt::Key_Down); });

  EXPECT_EQ(asked_, Texts{kQuestion});
  EXPECT_EQ(shown_, shownExpected());
  expectStored();
  const bool switched = !kept();
  EXPECT_EQ(Application->Tag(), switched ? 2 : 1);
  EXPECT_EQ(form().cmbEmpresa()->Codigo().toUtf8(), switched ? "2" : "1");
  EXPECT_EQ(companies->currentIndex(), form().cmbEmpresa()->ItemIndex()) << "the box shows it";
  if (switched) {
    EXPECT_EQ(plans().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(plans().FieldByName("COD_EMPR")->AsInteger(), 2) << "company 2's plans are shown";
  } else {
    expectKept();
  }
}

TEST_P(PendingRecord, ClosingTheWindowAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(makePending());
  auto* exit = form().widget()->findChild<QAction*>(QStringLiteral("Salir1"));
  ASSERT_NE(exit, nullptr);

  answering([exit] { exit->trigger(); });

  EXPECT_EQ(asked_, Texts{kQuestion});
  EXPECT_EQ(shown_, shownExpected());
  expectStored();
  EXPECT_EQ(form().Visible(), kept());
  if (kept()) expectKept();
}

// The host's own close box goes through the module's window: Cancelar keeps both open.
TEST_P(PendingRecord, ClosingTheHostAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(makePending());

  answering([this] { window_->close(); });

  EXPECT_EQ(asked_, Texts{kQuestion});
  EXPECT_EQ(shown_, shownExpected());
  expectStored();
  EXPECT_EQ(window_->isLoaded(), kept());
  if (kept()) {
    EXPECT_TRUE(window_->isVisible());
    expectKept();
  }
}

// The host's unload cannot be refused: the question is asked there too and Sí still saves,
// but after Cancelar or a refused post the record goes with the window.
TEST_P(PendingRecord, TheHostsUnloadAsksToo) {
  ASSERT_NO_FATAL_FAILURE(makePending());

  answering([this] { window_->unloadModule(); });

  EXPECT_EQ(asked_, Texts{kQuestion});
  EXPECT_EQ(shown_, shownExpected());
  expectStored();
  EXPECT_EQ(window_->dockedWindow(), nullptr);
}

using NobodyToAnswer = PendingRecord;

// A host that shows no windows has nobody to ask: the question goes to stderr and the
// record is saved rather than lost, without waiting for an answer.
TEST_P(NobodyToAnswer, AnUnloadWithoutADisplaySavesThePendingRecord) {
  if (OnXServer()) GTEST_SKIP() << "a display shows the question";
  ASSERT_NO_FATAL_FAILURE(makePending());
  SetDialogResponder({});
  testing::internal::CaptureStderr();

  window_->unloadModule();

  EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kQuestion) + "\n");
  expectStored();
}

INSTANTIATE_TEST_SUITE_P(
    Unattended, NobodyToAnswer,
    testing::Values(PendingCase{"InsertSi", Pending::Insert, TQuestionAnswer::Yes, false},
                    PendingCase{"EditSi", Pending::Edit, TQuestionAnswer::Yes, false}),
    [](const auto& info) { return std::string(info.param.name); });

const PendingCase kPendingCases[] = {
    {"InsertSi", Pending::Insert, TQuestionAnswer::Yes, false},
    {"InsertNo", Pending::Insert, TQuestionAnswer::No, false},
    {"InsertCancelar", Pending::Insert, TQuestionAnswer::Cancel, false},
    {"InsertSiRefused", Pending::Insert, TQuestionAnswer::Yes, true},
    {"EditSi", Pending::Edit, TQuestionAnswer::Yes, false},
    {"EditNo", Pending::Edit, TQuestionAnswer::No, false},
    {"EditCancelar", Pending::Edit, TQuestionAnswer::Cancel, false},
    {"EditSiRefused", Pending::Edit, TQuestionAnswer::Yes, true},
};
INSTANTIATE_TEST_SUITE_P(Answers, PendingRecord, testing::ValuesIn(kPendingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
