// Data-aware edits on a real in-memory dataset: what they show in each state, typing that
// starts editing (or is refused), writing back on Enter, on leaving and before a post, and
// values the field refuses, through the model's user actions and through the widget.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "ActiveForm.h"
#include "platform/db/TDataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/PageControl.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ErrorMessage.h"

namespace {

// Runs data-bound edits against an in-memory dataset of employee records. SetUp fills the dataset,
// connects it to a data source and binds one edit to NAME and one to SALARY. Typed text stays in
// the edit while the dataset goes into edit state, and it reaches the field on commit, on losing
// the focus or when the dataset posts. Messages sent to the application's error display are
// collected in `shown`, so a test can tell an error that was displayed from one thrown to its
// caller. Some tests call the edit's own methods, others send keys to its Qt widget.
class DBEditTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    // The callback holds this fixture, and App() outlives it, so TearDown has to take the callback
    // out again. Otherwise a later error would write into a destroyed vector.
    App().setExceptionDisplay([this](const UnicodeString& m) { shown.push_back(m.toUtf8()); });
    ds.setData(EmployeePacket());
    ds.FieldByName("SALARY")->setDisplayFormat(u"#,##0.00");
    source.setDataSet(&ds);
    name = bind(u"DbeNombre", u"NAME");
    salary = bind(u"DbeSalario", u"SALARY");
  }
  void TearDown() override { App().setExceptionDisplay(nullptr); }
  TDBEdit* bind(const char16_t* controlName, const char16_t* field) {
    // The form owns the edit and frees it, so tests keep plain pointers.
    auto* edit = new TDBEdit(&form);
    edit->setName(controlName);
    edit->setDataSource(&source);
    edit->setDataField(field);
    edit->setParent(&form);
    return edit;
  }
  std::string value(const char* field) { return ds.FieldByName(field)->AsString().toUtf8(); }
  // The result is null until the edit has its widget, so a test calls form.Handle() or ShowActive
  // before using it.
  QLineEdit* line(TDBEdit* edit) { return qobject_cast<QLineEdit*>(edit->widget()); }

  ColombianSettings colombian;
  // Members are destroyed in reverse order: the form goes first with its edits, then the source,
  // then the dataset. No edit outlives what it is bound to.
  TClientDataSet ds{nullptr};
  TDataSource source{nullptr};
  TForm form{nullptr};
  TDBEdit* name;
  TDBEdit* salary;
  std::vector<std::string> shown;
};

TEST_F(DBEditTest, ShowsTheDisplayTextAndTheEditTextWhileEditingWithTheFocus) {
  struct Case {
    const char* name;
    bool editing;
    bool focused;
    const char* shown;
  };
  // The salary is 100. The field's format and the Colombian separators make it "100,00", while its
  // edit text is the bare "100". The edit text needs both conditions: a dataset in edit state and
  // the focus.
  const Case cases[] = {
      {"browsing", false, false, "100,00"},
      {"browsing with the focus", false, true, "100,00"},
      {"editing with the focus", true, true, "100"},
      {"editing without the focus", true, false, "100,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.editing) ds.Edit();
    if (c.focused) salary->focusIn();
    EXPECT_EQ(salary->Text().toUtf8(), c.shown);
    // Leaving the edit and cancelling put the next case back to a browsing dataset and an
    // unfocused edit.
    salary->focusOut();
    ds.Cancel();
  }
  ds.Next();
  EXPECT_EQ(name->Text(), u"Beto");
}

TEST_F(DBEditTest, WithoutAFieldTheEditIsEmptyAndDisabled) {
  struct Case {
    const char* name;
    std::function<void(DBEditTest&)> arrange;
  };
  const Case cases[] = {
      {"closed dataset", [](DBEditTest& t) { t.ds.Close(); }},
      {"no such field", [](DBEditTest& t) { t.name->setDataField(u"NOMBRE"); }},
      {"no data source", [](DBEditTest& t) { t.name->setDataSource(nullptr); }},
  };
  // The widget is made before the cases run, so the checks also prove that a live widget follows
  // the loss and the return of the field.
  form.Handle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(*this);
    EXPECT_EQ(name->Field(), nullptr);
    EXPECT_TRUE(name->Text().isEmpty());
    EXPECT_TRUE(line(name)->text().isEmpty());
    EXPECT_FALSE(line(name)->isEnabled());
    EXPECT_FALSE(name->typeText(u"Zoe"));
    // These three lines undo whichever arrangement was made. Data is loaded again only if the case
    // closed the dataset, and setting the source and field again does no harm in the other cases.
    if (!ds.Active()) ds.setData(EmployeePacket());
    name->setDataSource(&source);
    name->setDataField(u"NAME");
    EXPECT_EQ(name->Text(), u"Ana");
    EXPECT_TRUE(line(name)->isEnabled());
  }
}

TEST_F(DBEditTest, AFreedDataSourceLeavesTheEditEmpty) {
  auto* own = new TDataSource(nullptr);
  own->setDataSet(&ds);
  name->setDataSource(own);
  EXPECT_EQ(name->Text(), u"Ana");
  // The edit has to forget a source that dies first. If it kept the pointer, the next two reads
  // would go through freed memory.
  delete own;
  EXPECT_EQ(name->DataSource(), nullptr);
  EXPECT_TRUE(name->Text().isEmpty());
}

// TField::FocusControl: the field's edit takes the focus, its page shown first; an edit
// that cannot take it (disabled) leaves the focus where it was.
TEST_F(DBEditTest, FocusControlGivesTheFocusToTheFieldsEditOnItsPage) {
  form.setBounds(0, 0, 400, 300);
  auto* pages = new TPageControl(&form);
  pages->setParent(&form);
  pages->setBounds(0, 40, 400, 250);
  auto* first = new TTabSheet(&form);
  first->setPageControl(pages);
  auto* second = new TTabSheet(&form);
  second->setPageControl(pages);
  name->setParent(second);
  ShowActive(form);
  ASSERT_EQ(pages->ActivePage(), first);
  line(salary)->setFocus();

  ds.FieldByName("NAME")->FocusControl();
  EXPECT_EQ(pages->ActivePage(), second);
  EXPECT_EQ(QApplication::focusWidget(), line(name));

  ds.FieldByName("SALARY")->FocusControl();
  EXPECT_EQ(QApplication::focusWidget(), line(salary));
  name->setEnabled(false);
  ds.FieldByName("NAME")->FocusControl();
  EXPECT_EQ(QApplication::focusWidget(), line(salary)) << "a disabled edit takes no focus";
  EXPECT_TRUE(shown.empty());
}

TEST_F(DBEditTest, TypingEditsTheRecordAndCommitWritesTheField) {
  name->focusIn();
  EXPECT_TRUE(name->typeText(u"Zoe"));
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_TRUE(name->Modified());
  // Typing has put the dataset in edit state, but the field keeps its old value until the commit.
  EXPECT_EQ(value("NAME"), "Ana");
  EXPECT_TRUE(name->commit());
  EXPECT_EQ(value("NAME"), "Zoe");
  EXPECT_FALSE(name->Modified());
  salary->focusIn();
  EXPECT_EQ(salary->Text(), u"100");  // the record is being edited now
  // The comma is the decimal separator here, so "250,5" is stored as 250.5. Once the focus is gone
  // the display format applies and the edit shows "250,50".
  EXPECT_TRUE(salary->typeText(u"250,5"));
  salary->focusOut();
  EXPECT_EQ(ds.FieldByName("SALARY")->AsFloat(), 250.5);
  EXPECT_EQ(salary->Text(), u"250,50");
  ds.Post();
  EXPECT_EQ(value("NAME"), "Zoe");
  EXPECT_TRUE(shown.empty());
}

TEST_F(DBEditTest, TypingIntoAnEmptyDatasetAppendsARecord) {
  TClientDataSet empty(nullptr);
  empty.FieldDefs().Add(u"NAME", TFieldType::ftString, 10);
  empty.CreateDataSet();
  source.setDataSet(&empty);
  name->focusIn();
  EXPECT_TRUE(name->typeText(u"Ana"));
  EXPECT_EQ(empty.State(), TDataSetState::dsInsert);
  EXPECT_EQ(name->Text(), u"Ana");
  // Nothing has committed the typed name yet, so the record gets it from the post itself.
  empty.Post();
  EXPECT_EQ(empty.RecordCount(), 1);
  EXPECT_EQ(empty.FieldByName("NAME")->AsString(), u"Ana");
  // The local dataset is destroyed at the end of this test, before the fixture's source, so the
  // source is pointed back at the long-lived one.
  source.setDataSet(&ds);
}

TEST_F(DBEditTest, APostWritesThePendingTextAndSoDoesMovingToAnotherRecord) {
  name->focusIn();
  name->typeText(u"Zoe");
  ds.Post();
  EXPECT_EQ(value("NAME"), "Zoe");
  EXPECT_FALSE(name->Modified());
  name->typeText(u"Zulema");
  // Leaving a record being edited posts it, pending text included. Coming back with First shows
  // that "Zulema" was kept and not dropped.
  ds.Next();
  EXPECT_EQ(name->Text(), u"Beto");
  ds.First();
  EXPECT_EQ(value("NAME"), "Zulema");
}

TEST_F(DBEditTest, EscapeDropsTheTypedTextAndKeepsTheRecordInEdit) {
  name->focusIn();
  name->typeText(u"Zoe");
  EXPECT_TRUE(name->cancelTyping());
  EXPECT_EQ(name->Text(), u"Ana");
  EXPECT_FALSE(name->Modified());
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  // A second Escape finds no typed text to drop and reports that by returning false.
  EXPECT_FALSE(name->cancelTyping());
}

struct Refusal {
  // The name becomes part of the generated test's name, so it has to be made of letters, digits or
  // underscores and be unique.
  const char* name;
  std::function<void(TDBEdit&, TDataSource&)> arrange;
};

class RefusedTypingTest : public DBEditTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedTypingTest, LeavesTheRecordAndShowsTheFieldsValue) {
  GetParam().arrange(*name, source);
  name->focusIn();
  // Typing needs a modifiable field and edit, and also a source that starts editing by itself.
  // Each refusal must close at least one of these gates.
  EXPECT_FALSE(name->CanModify() && source.AutoEdit());
  EXPECT_FALSE(name->beginTyping());
  EXPECT_FALSE(name->typeText(u"Zoe"));
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(name->Text(), u"Ana");
  EXPECT_FALSE(name->Modified());
  form.Handle();
  // The widget's read-only flag is tied to CanModify alone, so AutoEdit is not part of this
  // comparison.
  EXPECT_EQ(line(name)->isReadOnly(), !name->CanModify());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTypingTest,
    ::testing::Values(
        Refusal{"ReadOnlyEdit", [](TDBEdit& e, TDataSource&) { e.setReadOnly(true); }},
        Refusal{"ReadOnlyField", [](TDBEdit& e, TDataSource&) { e.Field()->setReadOnly(true); }},
        Refusal{"NoAutoEdit", [](TDBEdit&, TDataSource& s) { s.setAutoEdit(false); }}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(DBEditTest, ARefusedValueIsShownAndTheFieldsValueComesBack) {
  // The handler already sees the new value when it reads the field. It refuses just "Zoe", so
  // putting "Ana" back raises no second error.
  ds.FieldByName("NAME")->OnValidate = [](TField& f) {
    if (f.AsString() == u"Zoe") throw Exception("Código de Beneficiario No Válido"_us);
  };
  TDBEdit* id = bind(u"DbeId", u"ID");
  struct Case {
    const char* name;
    TDBEdit* edit;
    const char16_t* typed;
    const char* message;
    const char16_t* back;
  };
  const Case cases[] = {
      {"a validation rule", name, u"Zoe", "Código de Beneficiario No Válido", u"Ana"},
      {"a conversion error", id, u"abc", "'abc' no es un valor entero válido", u"1"},
  };
  for (const Case& c : cases) {
    // Each refused value is tried both ways of writing. On Enter commit returns false; on leaving,
    // focusOut has no result, so the message and the restored text are the evidence.
    for (bool byLeaving : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byLeaving ? ", leaving" : ", on Enter"));
      // With the list emptied, the comparison below also proves that one refusal shows one message
      // and not two.
      shown.clear();
      c.edit->focusIn();
      ASSERT_TRUE(c.edit->typeText(c.typed));
      if (byLeaving) {
        c.edit->focusOut();
        c.edit->focusIn();
      } else {
        EXPECT_FALSE(c.edit->commit());
      }
      EXPECT_EQ(shown, std::vector<std::string>{c.message});
      EXPECT_EQ(c.edit->Text(), c.back);
      EXPECT_FALSE(c.edit->Modified());
      EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
      c.edit->focusOut();
    }
  }
  EXPECT_EQ(value("NAME"), "Ana");
  EXPECT_EQ(value("ID"), "1");
}

TEST_F(DBEditTest, ARefusedValueStopsThePostWithItsMessage) {
  ds.FieldByName("NAME")->OnValidate = [](TField&) {
    throw Exception("Código de Tercero No Válido"_us);
  };
  name->focusIn();
  name->typeText(u"Zoe");
  // Here the error leaves Post as an exception, since code and not a user action asked for the
  // write. The record stays in edit state and the edit goes back to the field's value.
  EXPECT_EQ(MessageOf([&] { ds.Post(); }), "Código de Tercero No Válido");
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(name->Text(), u"Ana");
  EXPECT_TRUE(shown.empty());  // the caller of Post shows it
}

TEST_F(DBEditTest, TheWidgetTypesWritesOnEnterAndOnLeavingAndTakesEscape) {
  form.setBounds(0, 0, 300, 100);
  name->setBounds(0, 0, 120, 21);
  salary->setBounds(0, 30, 120, 21);
  ShowActive(form);
  EXPECT_EQ(line(name)->objectName(), "DbeNombre");
  EXPECT_EQ(line(name)->text(), "Ana");
  EXPECT_EQ(line(name)->maxLength(), 10);

  line(name)->setFocus();
  // With "Ana" selected, the keys replace it instead of being added to it.
  line(name)->selectAll();
  QTest::keyClicks(line(name), "Zoe");
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(value("NAME"), "Ana");
  QTest::keyClick(line(name), Qt::Key_Return);
  EXPECT_EQ(value("NAME"), "Zoe");
  // The text to return to is now "Zoe", the value Enter has just written, and not the "Ana" the
  // record started with.
  QTest::keyClicks(line(name), "x");
  QTest::keyClick(line(name), Qt::Key_Escape);
  EXPECT_EQ(line(name)->text(), "Zoe");

  // The first keystroke turns the display text into the edit text, then replaces it.
  ds.Cancel();
  line(salary)->setFocus();
  EXPECT_EQ(line(salary)->text(), "100,00");
  line(salary)->selectAll();
  QTest::keyClicks(line(salary), "250");
  // Moving the focus to the other edit is what writes the salary. The widget then changes from the
  // typed "250" to the formatted "250,00".
  line(name)->setFocus();
  EXPECT_EQ(ds.FieldByName("SALARY")->AsFloat(), 250.0);
  EXPECT_EQ(line(salary)->text(), "250,00");
  EXPECT_TRUE(shown.empty());
}

TEST_F(DBEditTest, TheWidgetShowsARefusedValueWithoutLettingTheErrorThrough) {
  ds.FieldByName("ID")->OnValidate = [](TField& f) {
    // 99 itself would pass. The test needs the two typed digits to follow the existing 1, which
    // gives 199.
    if (f.AsInteger() > 99) throw Exception("Código de Concepto No Válido"_us);
  };
  TDBEdit* id = bind(u"DbeId", u"ID");
  form.setBounds(0, 0, 200, 60);
  ShowActive(form);
  id->widget()->setFocus();
  QTest::keyClicks(id->widget(), "99");  // "199"
  QTest::keyClick(id->widget(), Qt::Key_Return);
  // The handler throws while Qt is delivering the key event, and an exception must not pass
  // through Qt's event loop. It has to be caught on the way and end up in the display.
  EXPECT_EQ(shown, std::vector<std::string>{"Código de Concepto No Válido"});
  EXPECT_EQ(line(id)->text(), "1");
  EXPECT_EQ(value("ID"), "1");
}

}  // namespace
