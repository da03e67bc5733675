// Control models without and with widgets: alignment, radio groups, speed-button groups,
// menus, tab order and the standard error display.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <stdexcept>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Controls.h"

namespace {

// Controls declared in a test are destroyed before the form, and those made with `new` have it as
// owner, so a test needs to delete only what it wants gone early.
class ControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  TForm form{nullptr};
};

struct AlignCase {
  const char* name;
  TAlign align;
  // Given as left, top, width and height.
  QRect expected;  // in a 400 × 300 client area with a 40 high top panel
};

// The top panel takes 40 of the 300 high area, which leaves 260 for the client, left and right
// cases. Bottom starts at 300 - 30 = 270 and right at 400 - 50 = 350. An unaligned panel keeps its
// bounds, even where it overlaps the top one.
TEST_F(ControlTest, AlignedChildrenFollowTheClientArea) {
  const AlignCase cases[] = {
      {"client fills below the top panel", TAlign::alClient, QRect(0, 40, 400, 260)},
      {"bottom keeps its height", TAlign::alBottom, QRect(0, 270, 400, 30)},
      {"left keeps its width", TAlign::alLeft, QRect(0, 40, 50, 260)},
      {"right keeps its width", TAlign::alRight, QRect(350, 40, 50, 260)},
      {"none stays put", TAlign::alNone, QRect(5, 5, 50, 30)},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.name);
    TForm host(nullptr);
    host.setBounds(0, 0, 200, 100);
    TPanel top(nullptr);
    top.setHeight(40);
    top.setAlign(TAlign::alTop);
    top.setParent(&host);
    TPanel part(nullptr);
    part.setBounds(5, 5, 50, 30);
    part.setAlign(c.align);
    part.setParent(&host);
    // The host grows only after its children are in place, so the expected values hold only if
    // resizing aligns them again.
    host.setClientWidth(400);
    host.setClientHeight(300);
    EXPECT_EQ(QRect(part.Left(), part.Top(), part.Width(), part.Height()), c.expected);
    EXPECT_EQ(top.Width(), 400);
  }
}

// Alignment runs again when visibility changes: with the top panel hidden, the client panel moves
// from 40 up to 0 and fills the full height of 200.
TEST_F(ControlTest, AHiddenAlignedChildGivesUpItsPlace) {
  form.setBounds(0, 0, 300, 200);
  TPanel top(nullptr);
  top.setHeight(40);
  top.setAlign(TAlign::alTop);
  top.setParent(&form);
  TPanel rest(nullptr);
  rest.setAlign(TAlign::alClient);
  rest.setParent(&form);
  EXPECT_EQ(rest.Top(), 40);
  top.Hide();
  EXPECT_EQ(rest.Top(), 0);
  EXPECT_EQ(rest.Height(), 200);
}

// A cycle would leave the tree without a root and make any walk up the parents endless. The
// refused call must also leave the old state alone, so `outer` still has no parent.
TEST_F(ControlTest, AControlCannotBecomeItsOwnAncestor) {
  TPanel outer(nullptr);
  TPanel inner(nullptr);
  inner.setParent(&outer);
  try {
    outer.setParent(&inner);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Un control no puede ser su propio padre"_us);
  }
  EXPECT_EQ(outer.Parent(), nullptr);
}

// Follows the same rule as a combo box: -5 becomes -1, and 7 among three items becomes 2. When the
// list shrinks to one item, the chosen index 2 drops to 0.
TEST_F(ControlTest, RadioGroupItemIndexStaysWithinTheItems) {
  struct Case {
    int set;
    int expected;
  };
  const Case cases[] = {{1, 1}, {-1, -1}, {-5, -1}, {7, 2}, {0, 0}};
  TRadioGroup group(nullptr);
  TStringList items;
  items.Add(u"Empleado");
  items.Add(u"Familiar");
  items.Add(u"Tercero");
  group.setItems(items);
  for (const Case& c : cases) {
    group.setItemIndex(c.set);
    EXPECT_EQ(group.ItemIndex(), c.expected) << "set " << c.set;
  }
  TStringList fewer;
  fewer.Add(u"Empleado");
  group.setItemIndex(2);
  group.setItems(fewer);
  EXPECT_EQ(group.ItemIndex(), 0);
}

// Goes from the widget to the model: a click on the second QRadioButton must set the index to 1
// and run OnClick once.
TEST_F(ControlTest, RadioGroupPickedByTheUserUpdatesTheModel) {
  auto* group = new TRadioGroup(&form);
  group->setName(u"RgFuente");
  TStringList items;
  items.Add(u"Empleado");
  items.Add(u"Familiar");
  group->setItems(items);
  group->setParent(&form);
  int clicks = 0;
  group->OnClick = [&](TComponent*) { ++clicks; };
  form.Handle();
  auto buttons = group->widget()->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 2);
  buttons[1]->click();
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  // The buttons are looked up again, so the check does not rely on pointers taken before the
  // click.
  EXPECT_TRUE(group->widget()->findChildren<QRadioButton*>()[1]->isChecked());
}

TEST_F(ControlTest, ALabelClickedByTheUserRunsItsClickHandler) {
  auto* label = new TLabel(&form);
  label->setParent(&form);
  label->setCaption(u"Identificación");
  int clicks = 0;
  label->OnClick = [&](TComponent*) { ++clicks; };
  form.Handle();
  QTest::mouseClick(label->widget(), Qt::LeftButton);
  // A right click must not count, hence one click in all.
  QTest::mouseClick(label->widget(), Qt::RightButton);
  EXPECT_EQ(clicks, 1);
}

// OnKeyPress gets the character by reference before the edit takes it, and setting it to 0 drops
// it. Typing "a1b" therefore shows the handler "", "a" and "a" again, since the 1 never arrived,
// and leaves "ab".
TEST_F(ControlTest, AnEditHearsEachTypedCharacterFirstAndMaySwallowIt) {
  auto* edit = new TEdit(&form);
  edit->setParent(&form);
  std::vector<UnicodeString> before;
  edit->OnKeyPress = [&](TComponent*, char16_t& key) {
    before.push_back(edit->Text());
    if (key >= u'0' && key <= u'9') key = 0;
  };
  form.Handle();
  QTest::keyClicks(edit->widget(), "a1b");
  EXPECT_EQ(edit->Text(), u"ab");
  EXPECT_EQ(before, (std::vector<UnicodeString>{u"", u"a", u"a"}));
}

// Buttons sharing a parent and a group number let only one stay down. Pressing `b` releases `a`,
// while `other` in group 2 is left as it was.
TEST_F(ControlTest, SpeedButtonsOfOneGroupReleaseEachOther) {
  TSpeedButton a(nullptr), b(nullptr), other(nullptr);
  for (TSpeedButton* s : {&a, &b}) s->setGroupIndex(1);
  other.setGroupIndex(2);
  for (TSpeedButton* s : {&a, &b, &other}) s->setParent(&form);
  other.setDown(true);
  a.setDown(true);
  b.setDown(true);
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
  EXPECT_TRUE(other.Down());
}

// Setting a tab order moves the control and shifts its siblings, so the numbers stay 0 to 2
// without gaps. A value past the end, such as 99, means last, here 2; a control without a parent
// has -1.
TEST_F(ControlTest, TabOrderMovesWithinTheParent) {
  TEdit e0(nullptr), e1(nullptr), e2(nullptr);
  for (TEdit* e : {&e0, &e1, &e2}) e->setParent(&form);
  e2.setTabOrder(0);
  EXPECT_EQ(e2.TabOrder(), 0);
  EXPECT_EQ(e0.TabOrder(), 1);
  EXPECT_EQ(e1.TabOrder(), 2);
  e2.setTabOrder(99);
  EXPECT_EQ(e2.TabOrder(), 2);
  TEdit loose(nullptr);
  EXPECT_EQ(loose.TabOrder(), -1);
}

// Follows menu items into Qt and out again. Each item's QAction carries the item's name as its
// object name, which is how the test finds it.
TEST_F(ControlTest, MenuItemsShowInTheMenuBarAndRunTheirHandlers) {
  auto* menu = new TMainMenu(&form);
  auto* archivo = new TMenuItem(&form);
  archivo->setName(u"Archivo1");
  archivo->setCaption(u"&Archivo");
  auto* imprimir = new TMenuItem(&form);
  imprimir->setName(u"Imprimir1");
  imprimir->setCaption(u"Imprimir");
  archivo->Add(imprimir);
  menu->Items()->Add(archivo);
  form.setMenu(menu);
  int clicks = 0;
  imprimir->OnClick = [&](TComponent* sender) {
    EXPECT_EQ(sender, imprimir);
    ++clicks;
  };
  form.Handle();
  auto* action = form.widget()->findChild<QAction*>("Imprimir1");
  ASSERT_NE(action, nullptr);
  action->trigger();
  EXPECT_EQ(clicks, 1);
  // Deleting an item must take it out of its parent's list and remove its action, or the menu bar
  // would still offer a handler that is gone.
  delete imprimir;
  EXPECT_EQ(archivo->Count(), 0);
  EXPECT_EQ(form.widget()->findChild<QAction*>("Imprimir1"), nullptr);
  // Deleting the menu must likewise clear the form's reference and remove the menu bar.
  delete menu;
  EXPECT_EQ(form.Menu(), nullptr);
  EXPECT_EQ(form.widget()->findChild<QMenuBar*>(), nullptr);
}

// The label refers to the edit without owning it, so the edit's end has to reset that reference,
// or it would dangle.
TEST_F(ControlTest, AFreedFocusControlLeavesTheLabel) {
  TLabel label(nullptr);
  auto* edit = new TEdit(nullptr);
  label.setFocusControl(edit);
  delete edit;
  EXPECT_EQ(label.FocusControl(), nullptr);
}

// Covers both the platform's own Exception and a plain standard one, whose `what()` text is shown.
TEST_F(ControlTest, TheErrorDisplayShowsTheMessageOfAnyError) {
  std::vector<UnicodeString> shown;
  App().setExceptionDisplay([&](const UnicodeString& m) { shown.push_back(m); });
  App().HandleException(Exception("Código de Tercero No Válido"_us));
  App().HandleException(std::runtime_error("fallo"));
  // Reset before the assertions, because a failed ASSERT leaves the function while the shared
  // application would still hold a lambda that refers to the local `shown`.
  App().setExceptionDisplay(nullptr);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Código de Tercero No Válido"_us);
  EXPECT_EQ(shown[1], u"fallo");
}

// Needs the application to have no display set, which is why the test above removes its own. The
// message is then written to stderr followed by a newline.
TEST_F(ControlTest, WithoutADisplayTheErrorGoesToStderr) {
  testing::internal::CaptureStderr();
  App().HandleException(Exception("Debe seleccionar el Empleado"_us));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Debe seleccionar el Empleado\n");
}

}  // namespace
