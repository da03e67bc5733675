// A clerk fills a whole new plan with the keyboard only: Tab to each field, F4 or Alt+Down
// to open a code's value list, the criteria the contract list asks for typed and entered,
// the arrows and page keys to move in the list from its search edit, Enter to take the row
// and Escape to take none, a code and the rest of the plan typed, Ctrl+S to post. The
// posted plan is read back from the database.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "tests/host/ClerkSession.h"

namespace {

using Texts = std::vector<std::string>;

// What the clerk does in a modal dialog once it is shown and active.
struct DialogStep {
  const char* dialog;  // its object name
  std::function<void(QWidget*)> act;
};

class KeyboardPlan : public ClerkSession {
 protected:
  static std::string focusedName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : std::string();
  }

  // Tab (or Shift+Tab) until the widget `name` has the focus.
  void tabTo(const char* name, bool backwards = false) {
    // The keys go where the focus is, once the window (or the dialog) has it back.
    QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                        : window_->dockedWindow()->window();
    ASSERT_NO_FATAL_FAILURE(activate(window));
    for (int presses = 0; focusedName() != name && presses < 60; ++presses)
      press(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
            backwards ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(focusedName(), name) << "Tab does not reach it";
  }

  // Types `text` where the focus is.
  static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

  // Presses `key` on a field's edit with `steps` armed for the dialogs it opens, in order;
  // returns once every dialog has closed.
  void openWith(Qt::Key key, Qt::KeyboardModifiers modifiers, std::deque<DialogStep> steps) {
    QTimer inside;
    int idle = 0;  // polls with a dialog open and nothing left to do in it
    QObject::connect(&inside, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && (steps.empty() || modal->objectName() != steps.front().dialog)) {
        // A dialog the keys did not close fails the test instead of hanging it.
        if (++idle == kWaitMs / 20) {
          ADD_FAILURE() << modal->objectName().toStdString() << " stayed open; the focus is on "
                        << focusedName();
          modal->close();
          idle = 0;
        }
        return;
      }
      if (!modal) return;
      if (!modal->isActiveWindow()) {
        modal->activateWindow();
        return;
      }
      if (auto* grid = modal->findChild<QTableView*>("DBGrid1"); grid && !listed(*grid)) return;
      const DialogStep step = steps.front();
      steps.pop_front();
      step.act(modal);
    });
    inside.start(20);
    press(key, modifiers);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWaitMs));
    inside.stop();
    EXPECT_TRUE(steps.empty()) << steps.size() << " dialog steps were not reached";
  }

  static bool listed(const QTableView& grid) { return grid.model()->rowCount() > 0; }

  // The value list's current row, as its grid shows it.
  static Texts currentRow(QWidget* dialog) {
    auto* grid = dialog->findChild<QTableView*>("DBGrid1");
    const int row = grid->currentIndex().row();
    Texts cells;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
      cells.push_back(grid->model()->index(row, column).data().toString().toStdString());
    return cells;
  }
  static int currentRowNumber(QWidget* dialog) {
    return dialog->findChild<QTableView*>("DBGrid1")->currentIndex().row();
  }

  std::string field(const char* name) const {
    return plans().FieldByName(UnicodeString::fromUtf8(name))->AsString().toUtf8();
  }
};

TEST_F(KeyboardPlan, AWholePlanIsFilledAndPostedWithKeysOnly) {
  const std::string employeeSql =
      "SELECT E.COD_EMPL, E.COD_INTE FROM BI_EMPLE E WHERE E.COD_EMPR = 1"
      " AND (SELECT COUNT(*) FROM NM_CONTR C WHERE C.COD_EMPR = 1 AND C.COD_EMPL = E.COD_EMPL) = 2"
      " AND (SELECT COUNT(*) FROM BI_FAMIL F WHERE F.COD_EMPR = 1 AND F.COD_EMPL = E.COD_EMPL) >= 2"
      " ORDER BY E.COD_EMPL";
  const Texts employee = storedRow(employeeSql);
  ASSERT_EQ(employee.size(), 2u) << "the demo data has such an employee";
  const std::string conceptName =
      storedRow("SELECT NOM_CONC FROM NM_CONCE WHERE COD_EMPR = 1 AND COD_CONC = 507").at(0);
  // The payment date is typed as the form shows a stored plan's.
  const QString date = widget<QLineEdit>("DBEdit4")->text();
  ASSERT_FALSE(date.isEmpty());

  press(Qt::Key_Insert);
  ASSERT_EQ(plans().State(), TDataSetState::dsInsert);
  ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));

  // The beneficiary's list needs the plan's employee first.
  ASSERT_NO_FATAL_FAILURE(tabTo("DBEdit2"));
  openWith(Qt::Key_F4, Qt::NoModifier, {});
  EXPECT_EQ(shown_, Texts{"Debe seleccionar el Empleado"});
  shown_.clear();

  // The contract: its list asks for the employee's internal code first, then lists the
  // employee's two contracts; the arrows go to the last and back to the first.
  ASSERT_NO_FATAL_FAILURE(tabTo("DBEdtNroCont", true));
  Texts contract;
  openWith(Qt::Key_Down, Qt::AltModifier,
           {{"QbeCriteriaDialog",
             [&](QWidget*) {
               tabTo("valor_COD_INTE");
               type(QString::fromStdString(employee[1]));
               press(Qt::Key_Return);
             }},
            {"Captura", [&](QWidget* dialog) {
               tabTo("edtBusqueda", true);
               press(Qt::Key_End, Qt::ControlModifier);
               EXPECT_EQ(currentRowNumber(dialog), 1);
               press(Qt::Key_Up);
               EXPECT_EQ(currentRowNumber(dialog), 0);
               press(Qt::Key_Down);
               contract = currentRow(dialog);
               press(Qt::Key_Return);
             }}});
  ASSERT_EQ(contract.size(), 5u);
  EXPECT_EQ(contract[1], employee[0]);
  EXPECT_EQ(field("NRO_CONT"), contract[0]);
  EXPECT_EQ(field("COD_EMPL"), employee[0]);

  // The beneficiary, from the family members: Tab to the source, arrows to "Familiares",
  // back to the code, F4, and the second member.
  ASSERT_NO_FATAL_FAILURE(tabTo("DBEdit2"));
  for (int presses = 0; presses < 6 && !qobject_cast<QRadioButton*>(QApplication::focusWidget());
       ++presses)
    press(Qt::Key_Tab);
  auto* family = widget("RadioGroup1")->findChildren<QRadioButton*>().at(1);
  if (!family->isChecked()) press(Qt::Key_Down);
  ASSERT_TRUE(family->isChecked());
  ASSERT_NO_FATAL_FAILURE(tabTo("DBEdit2", true));
  Texts beneficiary;
  openWith(Qt::Key_F4, Qt::NoModifier, {{"Captura", [&](QWidget* dialog) {
                                           tabTo("edtBusqueda", true);
                                           press(Qt::Key_Down);
                                           beneficiary = currentRow(dialog);
                                           press(Qt::Key_Return);
                                         }}});
  ASSERT_EQ(beneficiary.size(), 3u);
  EXPECT_EQ(field("COD_BENE"), beneficiary[0]);
  EXPECT_EQ(field("DtfNomBeneficiario"), beneficiary[1]);

  // The third party: page keys from the list's search edit.
  ASSERT_NO_FATAL_FAILURE(tabTo("DBEdit5"));
  Texts third;
  openWith(Qt::Key_F4, Qt::NoModifier, {{"Captura", [&](QWidget* dialog) {
                                           tabTo("edtValor", true);
                                           press(Qt::Key_PageDown);
                                           const int paged = currentRowNumber(dialog);
                                           EXPECT_GT(paged, 1);
                                           press(Qt::Key_Down);
                                           press(Qt::Key_PageUp);
                                           EXPECT_EQ(currentRowNumber(dialog), 1);
                                           press(Qt::Key_Home, Qt::ControlModifier);
                                           press(Qt::Key_Down);
                                           third = currentRow(dialog);
                                           press(Qt::Key_Return);
                                         }}});
  ASSERT_EQ(third.size(), 3u);
  EXPECT_EQ(field("COD_TERC"), third[0]);
  EXPECT_EQ(field("DtfNomTercero"), third[1]);

  // The concept: Escape leaves it empty; then its code is typed.
  ASSERT_NO_FATAL_FAILURE(tabTo("DBEdit7"));
  openWith(Qt::Key_Down, Qt::AltModifier, {{"Captura", [&](QWidget*) {
                                              tabTo("edtBusqueda", true);
                                              press(Qt::Key_Down);
                                              press(Qt::Key_Escape);
                                            }}});
  EXPECT_TRUE(plans().FieldByName(u"COD_CONC")->IsNull());
  ASSERT_NO_FATAL_FAILURE(tabTo("DBEdit7"));
  type("507");
  press(Qt::Key_Tab);
  EXPECT_EQ(field("DtfNomConce"), conceptName);

  // The rest is typed, and Ctrl+S posts.
  const struct {
    const char* edit;
    QString text;
  } entries[] = {{"DBEdit3", "2500000"}, {"DBEdit4", date}, {"DBEdit13", "12"}};
  for (const auto& entry : entries) {
    ASSERT_NO_FATAL_FAILURE(tabTo(entry.edit));
    type(entry.text);
    press(Qt::Key_Tab);
  }
  press(Qt::Key_S, Qt::ControlModifier);

  EXPECT_EQ(shown_, Texts{});
  EXPECT_EQ(plans().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(storedRow("SELECT NRO_CONT, COD_EMPL, COD_BENE, COD_TERC, COD_CONC, VAL_PLAN, NUM_CUOT"
                      " FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = 341"),
            (Texts{contract[0], employee[0], beneficiary[0], third[0], "507", "2500000", "12"}));
}

}  // namespace
