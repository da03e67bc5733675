// The value list when listing its rows fails, on a real server: an answer over the
// server's row limit, a statement past its time limit, a server that goes away. The dialog
// is off the screen before the error reaches the clerk, who reads it as the server's own
// Spanish text; the plan being edited, the company and the focus stay as they were; and
// the next look-up opens modally and writes the row accepted. A list that asks for
// criteria first stays open over its refusal.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "module/valuelist/Captura.h"
#include "module/valuelist/ValueListRequest.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/WidgetBinding.h"
#include "tests/support/SignedOnModule.h"

namespace {

constexpr const char* kTooMuch =
    "La consulta devuelve demasiados datos; restrinja los criterios de búsqueda.";
constexpr const char* kTooSlow =
    "La consulta tardó demasiado; restrinja los criterios de búsqueda.";
constexpr const char* kConnectionLost = "Se perdió la conexión con el servidor de aplicaciones";

// The server's bounds for these tests: company 1's 340 plans fit in an answer, its 15
// concepts times its 110 employees do not.
constexpr const char* kMaxAnswerRows = "1000";
constexpr const char* kStatementTimeoutMs = "1000";

struct Failure {
  const char* name;
  std::vector<const char16_t*> query;  // of the failing button, which lists at once
  bool serverGoesAway;                 // as the rows are asked for; "http" only
  const char* message;                 // what the clerk reads
};

const Failure kFailures[] = {
    {"an answer over the row limit",
     {u"SELECT C.COD_CONC, C.NOM_CONC", u"  FROM NM_CONCE C, BI_EMPLE E",
      u" WHERE C.COD_EMPR = 1 AND E.COD_EMPR = 1"},
     false,
     kTooMuch},
    // Its columns open at once (" AND 1=0" is false before any row is read); its rows
    // would take the product of four employee lists.
    {"a statement past the time limit",
     {u"SELECT C.COD_CONC, C.NOM_CONC", u"  FROM NM_CONCE C, BI_EMPLE A, BI_EMPLE B, BI_EMPLE D,",
      u"       BI_EMPLE E",
      u" WHERE C.COD_EMPR = 1 AND A.COD_EMPL + B.COD_EMPL + D.COD_EMPL + E.COD_EMPL < 0"},
     false,
     kTooSlow},
    {"a server that goes away",
     {u"SELECT COD_CONC, NOM_CONC", u"  FROM NM_CONCE ", u" WHERE COD_EMPR = 1"},
     true,
     kConnectionLost},
};

// An error as the clerk's display received it, and what was on the screen then.
struct Shown {
  std::string message;
  bool dialogOnScreen;
  bool modalWindow;
};

class ValueListFailure : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    setenv("YANUVA_MAX_ANSWER_ROWS", kMaxAnswerRows, 1);
    setenv("YANUVA_STATEMENT_TIMEOUT_MS", kStatementTimeoutMs, 1);
    module_ = std::make_unique<SignedOnModule>(GetParam());
    dialog_ = Create<TCaptura>(&App());
    failing_ = new TYPField(&window());
    failing_->setName(u"YPFPrueba");
    failing_->setTitulo(u" Lista de Valores");
    failing_->setDataSet(&plans());
    for (const char16_t* line : {u"COD_CONC", u"NOM_CONC"}) failing_->Variables().Add(line);
    for (const char16_t* line : {u"COD_CONC", u"DtfNomConce"}) failing_->Destino().Add(line);
    failing_->OnClick = [this](TComponent*) { EjecutarLupa(*failing_); };
    Application->setExceptionDisplay([this](const UnicodeString& text) {
      const QWidget* dialog = dialog_->widget();
      shown_.push_back({text.toUtf8(), dialog_->Visible() || (dialog && dialog->isVisible()),
                        QApplication::activeModalWidget() != nullptr});
    });

    // The clerk edits the first plan, in the concept's edit of the record form.
    window().PgCtrlFrm()->setActivePage(window().TbShtFrm());
    window().Show();
    window().widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window().widget()));
    window().DBEdit7->widget()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window().DBEdit7->widget());
    plans().First();
    plans().Edit();
  }
  void TearDown() override {
    SignedOnModule::requests().before = nullptr;
    Application->setExceptionDisplay({});
    if (plans().State() != TDataSetState::dsBrowse) plans().Cancel();
    delete failing_;
    delete dialog_;
    module_.reset();
    unsetenv("YANUVA_MAX_ANSWER_ROWS");
    unsetenv("YANUVA_STATEMENT_TIMEOUT_MS");
  }

  TFrmNmPledu& window() { return module_->window(); }
  SClientDataSet& plans() { return *module_->dm().QrzUvAraru; }
  std::string plan(const char16_t* field) {
    return plans().FieldByName(field)->AsString().toUtf8();
  }

  // The window's concept look-up as the clerk works it: once the list shows, a row other
  // than the plan's concept is accepted. Returns the row's {code, name}, empty when the
  // list did not show modally.
  std::vector<std::string> pickConcept() {
    std::vector<std::string> chosen;
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != dialog_->widget()) return;
      SClientDataSet& list = *dialog_->CdsTmp;
      list.Last();
      if (list.FieldByName(u"COD_CONC")->AsString().toUtf8() == plan(u"COD_CONC")) list.First();
      chosen = {list.FieldByName(u"COD_CONC")->AsString().toUtf8(),
                list.FieldByName(u"NOM_CONC")->AsString().toUtf8()};
      RunUserAction([&] { dialog_->BitBtnAceptar->Click(); });
    });
    inside.start(0);
    RunUserAction([&] { window().YPField3->Click(); });
    inside.stop();
    if (dialog_->Visible()) dialog_->Close();
    return chosen;
  }

  std::unique_ptr<SignedOnModule> module_;
  TCaptura* dialog_ = nullptr;
  TYPField* failing_ = nullptr;
  std::vector<Shown> shown_;
};

TEST_P(ValueListFailure, AListThatCannotBeFilledClosesAndTheNextLookUpWorks) {
  const bool network = std::string(GetParam()) == "http";
  for (const Failure& c : kFailures) {
    if (c.serverGoesAway && !network) continue;
    SCOPED_TRACE(c.name);
    failing_->SQL().Clear();
    for (const char16_t* line : c.query) failing_->SQL().Add(line);
    const std::string code = plan(u"COD_CONC");
    const std::string conceptName = plan(u"DtfNomConce");
    int listReads = 0;
    if (c.serverGoesAway)
      SignedOnModule::requests().before = [&](const std::string&, const std::string& provider) {
        // The columns are opened first; the server ends as the rows are asked for.
        if (provider == "DtsPTemporal" && ++listReads == 2) module_->stopServer();
      };
    shown_.clear();

    RunUserAction([&] { failing_->Click(); });

    SignedOnModule::requests().before = nullptr;
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].message, c.message);
    EXPECT_FALSE(shown_[0].dialogOnScreen) << "the dialog was on the screen behind the error";
    EXPECT_FALSE(shown_[0].modalWindow) << "a modal window was left behind the error";
    EXPECT_FALSE(dialog_->CdsTmp->Active());
    // Everything as a cancel leaves it.
    EXPECT_EQ(App().Tag(), 1);
    EXPECT_EQ(plans().State(), TDataSetState::dsEdit);
    EXPECT_EQ(plan(u"COD_CONC"), code);
    EXPECT_EQ(plan(u"DtfNomConce"), conceptName);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return QApplication::focusWidget() == window().DBEdit7->widget();
    })) << "the focus is not back in the plan's concept";

    if (c.serverGoesAway) module_->startServerAgain();
    shown_.clear();
    const std::vector<std::string> chosen = pickConcept();
    ASSERT_EQ(chosen.size(), 2u) << "the next look-up did not show its list modally";
    EXPECT_TRUE(shown_.empty()) << shown_.front().message;
    EXPECT_NE(chosen[0], code);
    EXPECT_EQ(plan(u"COD_CONC"), chosen[0]);
    EXPECT_EQ(plan(u"DtfNomConce"), chosen[1]);
  }
}

// A list that asks for criteria first is filled by the query-by-example button inside the
// open dialog: its refusal is shown over the dialog, which stays modal and usable, so the
// clerk can narrow the criteria or cancel.
TEST_P(ValueListFailure, CriteriaThatCannotBeListedLeaveTheOpenDialogUsable) {
  failing_->setTag(1);
  for (const char16_t* line : kFailures[0].query) failing_->SQL().Add(line);
  const std::string code = plan(u"COD_CONC");
  bool criteriaAccepted = false;
  bool cancelled = false;
  QTimer inside;
  QObject::connect(&inside, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal->objectName() == "QbeCriteriaDialog" && !criteriaAccepted) {
      auto* accept = modal->findChild<QAbstractButton*>("aceptar");
      if (!accept) return;
      criteriaAccepted = true;  // no criterion: the whole list is asked for
      accept->click();
    } else if (modal == dialog_->widget() && !shown_.empty() && !cancelled) {
      cancelled = true;
      RunUserAction([&] { dialog_->BitBtn2->Click(); });
    }
  });
  inside.start(20);
  RunUserAction([&] { failing_->Click(); });
  inside.stop();

  EXPECT_TRUE(criteriaAccepted);
  EXPECT_TRUE(cancelled) << "the dialog did not stay open after the refusal";
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].message, kTooMuch);
  EXPECT_TRUE(shown_[0].dialogOnScreen);
  EXPECT_FALSE(dialog_->Visible());
  EXPECT_EQ(plans().State(), TDataSetState::dsEdit);
  EXPECT_EQ(plan(u"COD_CONC"), code);

  shown_.clear();
  const std::vector<std::string> chosen = pickConcept();
  ASSERT_EQ(chosen.size(), 2u) << "the next look-up did not show its list modally";
  EXPECT_TRUE(shown_.empty()) << shown_.front().message;
  EXPECT_EQ(plan(u"COD_CONC"), chosen[0]);
}

INSTANTIATE_TEST_SUITE_P(Backends, ValueListFailure,
                         ::testing::Values("sqlite", "postgresql", "http"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
