// The plan window's look-up buttons on a real server: the query each writes for the
// current company and employee, the beneficiary's refusals, a pick through the value-list
// dialog written into the plan being edited, and the keys that open a code's list.

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include "module/valuelist/Captura.h"
#include "module/valuelist/ValueListRequest.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"

#include "tests/support/ErrorMessage.h"
#include "tests/support/SignedOnModule.h"

namespace {

// Presses the look-up buttons of a signed-on window and compares the SQL text each leaves behind.
// That text depends on what the tests set up: the company in the application's tag, the employee
// of the current plan, and the beneficiary source in RadioGroup1. A click blocks in modal dialogs,
// so clickAndClose lets a timer close them. The refusal test calls the handler directly, as it is
// turned down before any dialog.
class Pickers : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = std::make_unique<SignedOnModule>("sqlite");
    dialog_ = Create<TCaptura>(&App());
  }
  void TearDown() override {
    // The dialog was created with the application as its owner, which outlives the test, so it is
    // deleted by hand here, before the module.
    delete dialog_;
    module_.reset();
  }

  TFrmNmPledu& window() { return module_->window(); }
  SClientDataSet& plans() { return *module_->dm().QrzUvAraru; }
  // Clicks `button` and closes every dialog it opens (the value list, and the criteria
  // that the employee list asks for first); returns the button's query.
  std::string clickAndClose(TYPField& button) {
    int closed = 0;
    QTimer closer;
    // The timer fires inside the modal dialog's own event loop. Each tick closes one dialog, so a
    // second one opened after the first is met by a later tick.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->close();
        ++closed;
      }
    });
    // Must run before Click, which does not return until its dialogs are closed.
    closer.start(20);
    button.Click();
    EXPECT_GE(closed, 1) << "no dialog was shown";
    return button.SQL().Text().toUtf8();
  }

  std::unique_ptr<SignedOnModule> module_;
  TCaptura* dialog_ = nullptr;
};

TEST_F(Pickers, F4OrAltDownInACodeEditOpensItsButtonsListAndOtherKeysGoToTheEdit) {
  plans().First();
  window().RadioGroup1->setItemIndex(1);
  window().Handle();
  const struct {
    const char* name;
    TDBEdit* edit;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* opened;  // the button whose list opens; empty: none
  } cases[] = {
      {"F4 on the contract", window().DBEdtNroCont, Qt::Key_F4, Qt::NoModifier, "YPFCodEmpl"},
      {"Alt+Down on the employee", window().DBEdtCodEmpl, Qt::Key_Down, Qt::AltModifier,
       "YPFCodEmpl"},
      {"F4 on the beneficiary", window().DBEdit2, Qt::Key_F4, Qt::NoModifier, "YPField1"},
      {"Alt+Down on the third party", window().DBEdit5, Qt::Key_Down, Qt::AltModifier, "YPField2"},
      {"F4 on the concept", window().DBEdit7, Qt::Key_F4, Qt::NoModifier, "YPField3"},
      {"Shift+F4", window().DBEdit7, Qt::Key_F4, Qt::ShiftModifier, ""},
      {"Down alone", window().DBEdit7, Qt::Key_Down, Qt::NoModifier, ""},
      {"Alt+Up", window().DBEdit5, Qt::Key_Up, Qt::AltModifier, ""},
      {"Ctrl+Alt+Down", window().DBEdit2, Qt::Key_Down, Qt::AltModifier | Qt::ControlModifier, ""},
      {"F4 on an edit without a list", window().DBEdit3, Qt::Key_F4, Qt::NoModifier, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        if (opened.empty() && gPFieldActual) opened = gPFieldActual->Name().toUtf8();
        dialog->close();
      }
    });
    closer.start(20);
    QTest::keyClick(c.edit->widget(), c.key, c.modifiers);
    closer.stop();
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(plans().State(), TDataSetState::dsBrowse);
  }
}

TEST_F(Pickers, EachQueryIsWrittenLineByLineForTheCurrentCompany) {
  plans().First();
  const std::string employee = module_->dm().QrzUvAraruCOD_EMPL->AsString().toUtf8();
  // The tag is set directly, without a company switch, so a 7 in the queries shows that they are
  // written from the tag at the click.
  App().setTag(7);
  const struct {
    const char* name;
    TYPField* button;
    int source;
    std::string query;
  } cases[] = {
      {"contracts", window().YPFCodEmpl, 1,
       "SELECT C.NRO_CONT,C.COD_EMPL,B.NOM_EMPL,B.APE_EMPL,B.COD_INTE\r\n"
       "  FROM NM_CONTR C, BI_EMPLE B\r\n"
       " WHERE B.COD_EMPR = C.COD_EMPR AND\r\n"
       "       B.COD_EMPL = C.COD_EMPL AND\r\n"
       "       C.COD_EMPR = 7\r\n"},
      {"beneficiary from employees", window().YPField1, 0,
       "SELECT COD_EMPL AS COD_FAMI, NOM_EMPL AS NOM_FAMI, APE_EMPL AS APE_FAMI\r\n"
       "  FROM BI_EMPLE \r\n"
       " WHERE COD_EMPR = 7\r\n"
       "   AND COD_EMPL = " +
           employee + "\r\n"},
      {"beneficiary from family", window().YPField1, 1,
       "SELECT  COD_FAMI, NOM_FAMI , APE_FAMI\r\n"
       "  FROM BI_FAMIL \r\n"
       " WHERE COD_EMPR = 7\r\n"
       "   AND COD_EMPL = " +
           employee + "\r\n"},
      {"third parties", window().YPField2, 1,
       "SELECT  COD_TERC, NOM_TERC , APE_TERC\r\n  FROM GN_TERCE \r\n WHERE COD_EMPR = 7\r\n"},
      {"concepts", window().YPField3, 1,
       "SELECT  COD_CONC, NOM_CONC\r\n  FROM NM_CONCE \r\n WHERE COD_EMPR = 7\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window().RadioGroup1->setItemIndex(c.source);
    // Two rows press YPField1 with different sources, so the second query must replace the first
    // and not be added to it.
    EXPECT_EQ(clickAndClose(*c.button), c.query);
    EXPECT_EQ(c.button->RemoteServer(), window().DCOMCnction());
  }
}

TEST_F(Pickers, TheEmployeeCodeIsWrittenAsADecimalInteger) {
  plans().First();
  plans().Edit();
  // The value is a double, so it could be written as 123.0 or in exponent form. The search below
  // includes the line end, so "123.0" would not match.
  plans().FieldByName(u"COD_EMPL")->setValue(Variant(123.0));
  window().RadioGroup1->setItemIndex(1);
  const std::string query = clickAndClose(*window().YPField1);
  EXPECT_NE(query.find("   AND COD_EMPL = 123\r\n"), std::string::npos) << query;
}

TEST_F(Pickers, TheBeneficiaryButtonRefusesBeforeTouchingItsQuery) {
  plans().First();
  window().YPField1->SQL().Clear();
  // A marker line: if it is still there at the end, neither refusal cleared or rewrote the query.
  window().YPField1->SQL().Add(u"previous");
  // -1 means that no source is chosen, which is checked first.
  window().RadioGroup1->setItemIndex(-1);
  EXPECT_EQ(MessageOf([&] { window().YPField1Click(window().YPField1); }),
            "Debe seleccionar fuente de datos");
  // A newly inserted plan has no employee code yet. With the source now chosen, the handler gets
  // past its first check and stops at the second.
  plans().Insert();
  window().RadioGroup1->setItemIndex(1);
  EXPECT_EQ(MessageOf([&] { window().YPField1Click(window().YPField1); }),
            "Debe seleccionar el Empleado");
  // Text() ends each line with CR LF, the last one included.
  EXPECT_EQ(window().YPField1->SQL().Text(), u"previous\r\n");
}

}  // namespace
