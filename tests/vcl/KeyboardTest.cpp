// Working a form from the keyboard: Tab through the controls in TabOrder, the radio
// group's buttons, Enter and Escape on the default and cancel buttons, typing inside a
// text, speed buttons that leave the focus alone, and the keys a control's OnKeyDown gets.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "ActiveForm.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Keys.h"

namespace {

// Drives forms with simulated keys and clicks, then looks at where Qt's focus lands and which
// handlers run. Each test builds its controls with `add`, which makes the form their owner and
// places them in the given parent. Most tests then show the form as the active window, because
// keys and focus need one. The modal test leaves the showing to ShowModal.
class KeyboardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  template <class T>
  T* add(const char16_t* name, TWinControl* parent, int top = 0) {
    auto* control = new T(&form);
    control->setName(name);
    control->setBounds(10, top, 100, 21);
    control->setParent(parent);
    return control;
  }
  // The names of the controls the focus visits, pressing Tab `count` times.
  std::vector<std::string> tabThrough(int count) {
    std::vector<std::string> visited;
    for (int i = 0; i < count; ++i) {
      // The focused widget is asked for again on each round, so every Tab goes to the control
      // reached by the previous one.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      visited.push_back(focused ? focused->objectName().toStdString() : "");
    }
    return visited;
  }
  TForm form{nullptr};
};

TEST_F(KeyboardTest, TabFollowsTabOrderDepthFirstAndSkipsControlsWithoutTabStop) {
  form.setBounds(0, 0, 400, 300);
  auto* a = add<TEdit>(u"EdtA", &form, 0);
  auto* panel = add<TPanel>(u"PnlDatos", &form, 30);
  panel->setHeight(100);
  add<TEdit>(u"EdtP1", panel, 0);
  auto* p2 = add<TEdit>(u"EdtP2", panel, 30);
  add<TEdit>(u"EdtB", &form, 140);
  auto* noStop = add<TButton>(u"BtnSinTab", &form, 170);
  noStop->setTabStop(false);
  add<TEdit>(u"EdtC", &form, 200);
  // Setting the order to 0 moves a control ahead of its siblings. On the form the panel now comes
  // before EdtA, and inside the panel EdtP2 comes before EdtP1.
  panel->setTabOrder(0);
  p2->setTabOrder(0);
  ShowActive(form);
  // A control added once the window exists takes its place too.
  auto* late = add<TEdit>(u"EdtTarde", panel, 60);
  late->setTabOrder(0);
  a->widget()->setFocus();
  // Starting at EdtA, Tab goes to EdtB, passes over the button without a tab stop and reaches
  // EdtC. It then wraps round to the panel, whose children come in their own order with the late
  // edit first: EdtTarde, EdtP2, EdtP1. EdtA and EdtB follow again, which shows that the cycle is
  // closed.
  EXPECT_EQ(tabThrough(7), (std::vector<std::string>{"EdtB", "EdtC", "EdtTarde", "EdtP2", "EdtP1",
                                                     "EdtA", "EdtB"}));
  EXPECT_EQ(panel->widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(KeyboardTest, TabReachesTheRadioGroupAtTheChosenButtonAndArrowsChoose) {
  form.setBounds(0, 0, 300, 200);
  auto* before = add<TEdit>(u"EdtAntes", &form, 0);
  auto* group = add<TRadioGroup>(u"RgFuente", &form, 30);
  group->setHeight(80);
  TStringList items;
  items.Add(u"Empleados");
  items.Add(u"Familiares");
  items.Add(u"Terceros");
  group->setItems(items);
  group->setItemIndex(1);
  add<TEdit>(u"EdtDespues", &form, 120);
  ShowActive(form);
  before->widget()->setFocus();
  QTest::keyClick(before->widget(), Qt::Key_Tab);
  // The focus lands on item 1, the chosen one, and not on the first button of the group.
  auto* chosen = qobject_cast<QRadioButton*>(QApplication::focusWidget());
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->text(), "Familiares");
  QTest::keyClick(chosen, Qt::Key_Down);
  EXPECT_EQ(group->ItemIndex(), 2);
  auto* moved = qobject_cast<QRadioButton*>(QApplication::focusWidget());
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->text(), "Terceros");
  // One Tab leaves the whole group from item 2; the other buttons are not separate stops.
  QTest::keyClick(moved, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "EdtDespues");
}

TEST_F(KeyboardTest, EnterAndEscapeClickTheDefaultTheFocusedAndTheCancelButton) {
  struct Case {
    const char* name;
    const char* focused;
    Qt::Key key;
    bool defaultEnabled;
    const char* clicked;
  };
  const Case cases[] = {
      {"Enter in an edit clicks the default button", "EdtCodigo", Qt::Key_Return, true,
       "BtnGrabar"},
      {"Enter on the keypad too", "EdtCodigo", Qt::Key_Enter, true, "BtnGrabar"},
      {"Escape clicks the cancel button", "EdtCodigo", Qt::Key_Escape, true, "BtnCancelar"},
      {"Enter on another button clicks that one", "BtnOtro", Qt::Key_Return, true, "BtnOtro"},
      {"a disabled default button is not clicked", "EdtCodigo", Qt::Key_Return, false, ""},
  };
  form.setBounds(0, 0, 300, 200);
  add<TEdit>(u"EdtCodigo", &form, 0);
  std::string clicked;
  auto button = [&](const char16_t* name, int top) {
    auto* b = add<TButton>(name, &form, top);
    // The sender's name is recorded, so the check tells which button was clicked and an empty
    // string means none.
    b->OnClick = [&clicked](TComponent* sender) { clicked = sender->Name().toUtf8(); };
    return b;
  };
  TButton* grabar = button(u"BtnGrabar", 30);
  grabar->setDefault(true);
  button(u"BtnCancelar", 60)->setCancel(true);
  button(u"BtnOtro", 90);
  ShowActive(form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicked.clear();
    // Set in every case, so one case's disabled button cannot affect another.
    grabar->setEnabled(c.defaultEnabled);
    QWidget* focus = form.widget()->findChild<QWidget*>(c.focused);
    focus->setFocus();
    QTest::keyClick(focus, c.key);
    EXPECT_EQ(clicked, c.clicked);
  }
}

TEST_F(KeyboardTest, EnterEndsShowModalWithTheDefaultButtonsResult) {
  auto* edit = add<TEdit>(u"EdtCodigo", &form, 0);
  auto* ok = add<TButton>(u"BtnAceptar", &form, 30);
  ok->setDefault(true);
  ok->setModalResult(mrOk);
  // Queued before ShowModal blocks, the key press arrives once its event loop is running.
  QTimer::singleShot(0, [edit] { QTest::keyClick(edit->widget(), Qt::Key_Return); });
  QTimer giveUp;  // fails rather than hangs
  giveUp.setSingleShot(true);
  // If Enter does not end the run, the form is closed after five seconds. ShowModal then returns
  // something other than mrOk and the test fails.
  QObject::connect(&giveUp, &QTimer::timeout, [this] { form.Close(); });
  giveUp.start(5000);
  EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST_F(KeyboardTest, TypingInTheMiddleOfTheTextKeepsTheCursorThere) {
  form.setBounds(0, 0, 300, 100);
  auto* edit = add<TEdit>(u"EdtNombre", &form, 0);
  edit->setText(u"Ana");
  TClientDataSet ds(nullptr);
  ds.FieldDefs().Add(u"NAME", TFieldType::ftString, 10);
  ds.CreateDataSet();
  // The new record is open for editing already, so typing into the data-aware edit goes straight
  // on without having to start an edit.
  ds.Append();
  ds.FieldByName("NAME")->setAsString("Ana");
  TDataSource source(nullptr);
  source.setDataSet(&ds);
  auto* dbEdit = add<TDBEdit>(u"DbeNombre", &form, 30);
  dbEdit->setDataSource(&source);
  dbEdit->setDataField(u"NAME");
  ShowActive(form);
  for (TWinControl* control : std::initializer_list<TWinControl*>{edit, dbEdit}) {
    SCOPED_TRACE(control->Name().toUtf8());
    auto* line = qobject_cast<QLineEdit*>(control->widget());
    line->setFocus();
    // The cursor stands after the "A". Two typed characters give "Axyna" and move it to 1 + 2 = 3.
    // If the text were set again after each key, QLineEdit would put the cursor at the end and the
    // "y" would land there.
    line->setCursorPosition(1);
    QTest::keyClicks(line, "xy");
    EXPECT_EQ(line->text(), "Axyna");
    EXPECT_EQ(line->cursorPosition(), 3);
  }
}

TEST_F(KeyboardTest, ASpeedButtonNeverTakesTheFocus) {
  form.setBounds(0, 0, 300, 100);
  auto* edit = add<TEdit>(u"EdtCodigo", &form, 0);
  auto* speed = new TSpeedButton(&form);
  speed->setBounds(120, 0, 23, 22);
  speed->setParent(&form);
  int clicks = 0;
  speed->OnClick = [&](TComponent*) { ++clicks; };
  ShowActive(form);
  edit->widget()->setFocus();
  QTest::mouseClick(speed->widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // The click has run the handler, yet the edit still has the focus, so its text is not treated as
  // left.
  EXPECT_EQ(QApplication::focusWidget(), edit->widget());
  EXPECT_EQ(speed->widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(KeyboardTest, OnKeyDownGetsTheKeysCodeAndModifiersAndMaySwallowIt) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    uint16_t code;
    TShiftState shift;
    bool dropDown;
  };
  using enum TShift;
  const Case cases[] = {
      {"F4", Qt::Key_F4, Qt::NoModifier, VK_F4, {}, true},
      {"Alt+Down", Qt::Key_Down, Qt::AltModifier, VK_DOWN, {ssAlt}, true},
      {"Shift+F4", Qt::Key_F4, Qt::ShiftModifier, VK_F4, {ssShift}, false},
      {"Down", Qt::Key_Down, Qt::NoModifier, VK_DOWN, {}, false},
      {"Ctrl+Alt+Down",
       Qt::Key_Down,
       Qt::AltModifier | Qt::ControlModifier,
       VK_DOWN,
       {ssAlt, ssCtrl},
       false},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR, {}, false},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, VK_END, {ssCtrl}, false},
      {"a letter", Qt::Key_A, Qt::ShiftModifier, 'A', {ssShift}, false},
  };
  form.setBounds(0, 0, 300, 100);
  auto* edit = add<TEdit>(u"EdtCodigo", &form, 0);
  std::vector<std::pair<uint16_t, TShiftState>> seen;
  edit->OnKeyDown = [&](TComponent* sender, uint16_t& key, const TShiftState& shift) {
    EXPECT_EQ(sender, edit);
    seen.emplace_back(key, shift);
    if (key == 'A') key = 0;
  };
  ShowActive(form);
  edit->widget()->setFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    QTest::keyClick(edit->widget(), c.key, c.modifiers);
    EXPECT_EQ(seen, (std::vector<std::pair<uint16_t, TShiftState>>{{c.code, c.shift}}));
    EXPECT_EQ(IsDropDownKey(c.code, c.shift), c.dropDown);
  }
  EXPECT_EQ(edit->Text(), u"") << "the swallowed letter never reached the edit";
  QTest::keyClicks(edit->widget(), "b");
  EXPECT_EQ(edit->Text(), u"b") << "a key the handler leaves goes on";
}

TEST_F(KeyboardTest, AKeyLeftOverByTheFocusedControlIsNotItsParentsAndAnErrorIsShown) {
  form.setBounds(0, 0, 300, 100);
  auto* panel = add<TPanel>(u"PnlDatos", &form, 0);
  panel->setHeight(60);
  auto* edit = add<TEdit>(u"EdtCodigo", panel, 0);
  int panelKeys = 0;
  panel->OnKeyDown = [&](TComponent*, uint16_t&, const TShiftState&) { ++panelKeys; };
  edit->OnKeyDown = [](TComponent*, uint16_t& key, const TShiftState&) {
    if (key == VK_F4) throw Exception(u"No hay lista de valores");
  };
  std::vector<std::string> shown;
  Application->setExceptionDisplay(
      [&](const UnicodeString& message) { shown.push_back(message.toUtf8()); });
  ShowActive(form);
  edit->widget()->setFocus();
  QTest::keyClick(edit->widget(), Qt::Key_Down);  // the edit leaves Down to its parents
  QTest::keyClick(edit->widget(), Qt::Key_F4);
  Application->setExceptionDisplay({});
  EXPECT_EQ(panelKeys, 0);
  EXPECT_EQ(shown, std::vector<std::string>{"No hay lista de valores"});
}

}  // namespace
