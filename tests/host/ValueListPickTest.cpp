// A clerk fills a new plan through the value-list dialog with the keyboard: the contract
// (after answering the query-by-example criteria the button asks for first), a beneficiary
// from each source, a third party and a concept. Each pick is checked in the plan record,
// and the posted plan against what the database then holds.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "tests/host/ClerkSession.h"

namespace {

using Texts = std::vector<std::string>;

// What the clerk does in the dialog of one look-up button, and what the plan then holds.
struct Pick {
  const char* name;
  const char* button;
  int source;                  // RadioGroup1's item to choose first; -1: none
  QString criterion;           // COD_INTE for the criteria asked first; empty: none asked
  QString typed;               // into edtBusqueda, to move to the row
  bool acceptButton;           // click BitBtnAceptar; otherwise Enter in edtBusqueda
  std::vector<Texts> written;  // {field, value} the dialog writes into the plan
};

class ValueListPick : public ClerkSession {
 protected:
  std::string row(const std::string& sql, size_t column) {
    const Texts found = storedRow(sql);
    return column < found.size() ? found[column] : std::string();
  }

  std::string field(const char* name) const {
    return plans().FieldByName(UnicodeString::fromUtf8(name))->AsString().toUtf8();
  }

  // Clicks `pick.button` with a timer armed that answers the criteria dialog (when the
  // pick has a criterion), then, once the value list shows rows, types into its search
  // edit and accepts. Records what was seen inside.
  void pickThroughDialog(const Pick& pick) {
    bool criteriaAnswered = false;
    bool accepted = false;
    int listed = -1;
    QTimer inside;
    QObject::connect(&inside, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || accepted) return;
      if (modal->objectName() == "QbeCriteriaDialog") {
        auto* value = modal->findChild<QLineEdit*>("valor_COD_INTE");
        auto* ok = modal->findChild<QAbstractButton*>("aceptar");
        if (!value || !ok) return;
        value->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(value, pick.criterion);
        criteriaAnswered = true;
        QTest::mouseClick(ok, Qt::LeftButton);
        return;
      }
      if (modal->objectName() != "Captura") return;
      auto* grid = modal->findChild<QTableView*>("DBGrid1");
      auto* search = modal->findChild<QLineEdit*>("edtBusqueda");
      auto* ok = modal->findChild<QAbstractButton*>("BitBtnAceptar");
      if (!grid || !search || !ok || grid->model()->rowCount() == 0) return;
      accepted = true;
      listed = grid->model()->rowCount();
      search->setFocus(Qt::TabFocusReason);
      QTest::keyClicks(search, pick.typed);
      if (pick.acceptButton)
        QTest::mouseClick(ok, Qt::LeftButton);
      else
        QTest::keyClick(search, Qt::Key_Return);
    });
    inside.start(20);

    auto* button = widget<QAbstractButton>(pick.button);
    ASSERT_NE(button, nullptr) << pick.button;
    QTest::mouseClick(button, Qt::LeftButton);
    // The click returns once the modal dialog has closed; the timer stays bounded anyway.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kWaitMs));
    inside.stop();

    EXPECT_EQ(criteriaAnswered, !pick.criterion.isEmpty()) << "the criteria dialog";
    EXPECT_TRUE(accepted) << "the value list showed no rows";
    if (!pick.criterion.isEmpty()) {
      EXPECT_GT(listed, 0);
    }
  }
};

TEST_F(ValueListPick, EveryLookUpFillsTheNewPlanAndThePostedPlanKeepsThePicks) {
  // An employee with two contracts and at least two family members: the rows picked are
  // never the first ones listed, so that only the typed search reaches them.
  const std::string employeeSql =
      "SELECT E.COD_EMPL, E.COD_INTE, E.NOM_EMPL, E.APE_EMPL FROM BI_EMPLE E"
      " WHERE E.COD_EMPR = 1"
      " AND (SELECT COUNT(*) FROM NM_CONTR C WHERE C.COD_EMPR = 1 AND C.COD_EMPL = E.COD_EMPL) = 2"
      " AND (SELECT COUNT(*) FROM BI_FAMIL F WHERE F.COD_EMPR = 1 AND F.COD_EMPL = E.COD_EMPL) >= 2"
      " ORDER BY E.COD_EMPL";
  const Texts employee = storedRow(employeeSql);
  ASSERT_EQ(employee.size(), 4u) << "the demo data has such an employee";
  const std::string& code = employee[0];
  const std::string contract =
      row("SELECT MAX(NRO_CONT) FROM NM_CONTR WHERE COD_EMPR = 1 AND COD_EMPL = " + code, 0);
  const Texts family = storedRow(
      "SELECT COD_FAMI, NOM_FAMI, APE_FAMI FROM BI_FAMIL WHERE COD_EMPR = 1 AND COD_EMPL = " +
      code + " ORDER BY COD_FAMI DESC");
  ASSERT_EQ(family.size(), 3u);
  const Texts third = storedRow(
      "SELECT COD_TERC, NOM_TERC, APE_TERC FROM GN_TERCE WHERE COD_EMPR = 1 AND"
      " COD_TERC = 707");
  ASSERT_EQ(third.size(), 3u);
  const std::string conceptName =
      row("SELECT NOM_CONC FROM NM_CONCE WHERE COD_EMPR = 1 AND COD_CONC = 507", 0);
  ASSERT_FALSE(conceptName.empty());

  // The payment date is typed as the form shows a stored plan's.
  const QString date = widget<QLineEdit>("DBEdit4")->text();
  ASSERT_FALSE(date.isEmpty());

  press(Qt::Key_Insert);
  ASSERT_EQ(plans().State(), TDataSetState::dsInsert);
  ASSERT_NO_FATAL_FAILURE(showPage("TbShtFrm"));

  const auto q = [](const std::string& text) { return QString::fromStdString(text); };
  const Pick picks[] = {
      {"Contract",
       "YPFCodEmpl",
       -1,
       q(employee[1]),
       q(contract),
       false,
       {{"NRO_CONT", contract}, {"COD_EMPL", code}}},
      {"BeneficiaryTheEmployee",
       "YPField1",
       0,
       {},
       q(code),
       false,
       {{"COD_BENE", code},
        {"DtfNomBeneficiario", employee[2]},
        {"DtfApeBeneficiario", employee[3]}}},
      {"BeneficiaryAFamilyMember",
       "YPField1",
       1,
       {},
       q(family[0]),
       true,
       {{"COD_BENE", family[0]},
        {"DtfNomBeneficiario", family[1]},
        {"DtfApeBeneficiario", family[2]}}},
      {"ThirdParty",
       "YPField2",
       -1,
       {},
       "707",
       false,
       {{"COD_TERC", "707"}, {"DtfNomTercero", third[1]}, {"DtfApeTercero", third[2]}}},
      {"Concept",
       "YPField3",
       -1,
       {},
       "507",
       true,
       {{"COD_CONC", "507"}, {"DtfNomConce", conceptName}}},
  };
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.name);
    if (pick.source >= 0) {
      auto* group = widget("RadioGroup1");
      ASSERT_NE(group, nullptr);
      const QList<QRadioButton*> sources = group->findChildren<QRadioButton*>();
      ASSERT_GT(sources.size(), pick.source);
      QTest::mouseClick(sources[pick.source], Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitFor([&] { return sources[pick.source]->isChecked(); }, kWaitMs));
    }
    ASSERT_NO_FATAL_FAILURE(pickThroughDialog(pick));
    EXPECT_EQ(shown_, Texts{});
    EXPECT_EQ(plans().State(), TDataSetState::dsInsert);
    for (const Texts& written : pick.written) EXPECT_EQ(field(written[0].c_str()), written[1]);
  }

  // The rest of the plan is typed.
  const struct {
    const char* edit;
    QString text;
  } entries[] = {{"DBEdit3", "2500000"}, {"DBEdit4", date}, {"DBEdit13", "12"}};
  for (const auto& entry : entries) {
    ASSERT_NO_FATAL_FAILURE(typeInto(entry.edit, entry.text));
    press(Qt::Key_Tab);
  }
  press(Qt::Key_S, Qt::ControlModifier);

  EXPECT_EQ(shown_, Texts{});
  EXPECT_EQ(plans().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(storedRow("SELECT NRO_CONT, COD_EMPL, COD_BENE, COD_TERC, COD_CONC FROM NM_PLEDU"
                      " WHERE COD_EMPR = 1 AND RMT_PLED = 341"),
            (Texts{contract, code, family[0], "707", "507"}));
  EXPECT_EQ(planCount("1 = 1"), kCompanyPlans + 1);
}

}  // namespace
