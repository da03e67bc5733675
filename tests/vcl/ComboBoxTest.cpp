// Combo boxes: the chosen item and its text, the two styles, when the handlers run, and
// the widget chosen from with the keyboard.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Form.h"

namespace {

// The first letters differ, which lets the keyboard test reach an item by typing one letter.
TStringList Companies() {
  TStringList items;
  items.Add(u"Yanuva S.A.");
  items.Add(u"Comercial Andina");
  items.Add(u"Textiles del Sur");
  return items;
}

// Most tests use the combo box as a bare model, with neither form nor widget. The handlers write
// to `events`, so a test can compare which ones ran, in which order and what they saw.
class ComboBoxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    // Items come before the handlers, so the setup itself logs nothing.
    combo.setItems(Companies());
    combo.OnClick = [this](TComponent*) { log("click"); };
    combo.OnChange = [this](TComponent*) { log("change"); };
  }
  // Records the state at the moment of the call, as in "change 1 Comercial Andina". With nothing
  // chosen the text is empty and the entry ends in a space: "change -1 ".
  void log(const char* what) {
    events.push_back(std::string(what) + " " + std::to_string(combo.ItemIndex()) + " " +
                     combo.Text().toUtf8());
  }
  TComboBox combo{nullptr};
  std::vector<std::string> events;
};

// Indexes are brought into range, not refused: with three items 7 becomes 2, and anything below -1
// becomes -1, which means none.
TEST_F(ComboBoxTest, ItemIndexStaysWithinTheItemsAndTextIsTheChosenItem) {
  struct Case {
    const char* name;
    int set;
    int index;
    const char* text;
  };
  const Case cases[] = {
      {"an item", 1, 1, "Comercial Andina"},
      {"none", -1, -1, ""},
      {"below none", -5, -1, ""},
      {"beyond the last", 7, 2, "Textiles del Sur"},
      {"the first", 0, 0, "Yanuva S.A."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    combo.setItemIndex(c.set);
    EXPECT_EQ(combo.ItemIndex(), c.index);
    EXPECT_EQ(combo.Text().toUtf8(), c.text);
  }
}

// From the initial -1, setting 1 twice logs one change and going back to -1 logs another. OnClick
// stays silent, as no user acted.
TEST_F(ComboBoxTest, OnChangeRunsOnlyWhenCodeSetsAnotherIndex) {
  combo.setItemIndex(1);
  combo.setItemIndex(1);
  combo.setItemIndex(-1);
  EXPECT_EQ(events, (std::vector<std::string>{"change 1 Comercial Andina", "change -1 "}));
}

// `pick` stands for a user's choice. OnClick runs first and already sees the new index; picking
// the same item again is still a click but no change.
TEST_F(ComboBoxTest, EveryPickRunsOnClickAndAnotherItemThenOnChange) {
  combo.pick(2);
  combo.pick(2);
  EXPECT_EQ(events,
            (std::vector<std::string>{"click 2 Textiles del Sur", "change 2 Textiles del Sur",
                                      "click 2 Textiles del Sur"}));
}

// Index 2 no longer exists among two items, so the choice drops to 1 and OnChange reports it,
// although no code set an index.
TEST_F(ComboBoxTest, FewerItemsMoveTheChoiceToTheLastOne) {
  combo.setItemIndex(2);
  events.clear();
  TStringList two;
  two.Add(u"Yanuva S.A.");
  two.Add(u"Comercial Andina");
  combo.setItems(two);
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"change 1 Comercial Andina"}));
}

TEST_F(ComboBoxTest, TextChoosesTheItemThatHasIt) {
  struct Case {
    const char* name;
    TComboBoxStyle style;
    const char* text;
    int index;
    const char* shown;
  };
  const Case cases[] = {
      {"an item, in any case", TComboBoxStyle::csDropDownList, "comercial ANDINA", 1,
       "Comercial Andina"},
      {"no item in a list: none", TComboBoxStyle::csDropDownList, "Otra", -1, ""},
      {"no item in a drop-down: kept", TComboBoxStyle::csDropDown, "Otra", -1, "Otra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    combo.setStyle(c.style);
    // Starting from a chosen item shows that an expected -1 comes from the text and is not left
    // over.
    combo.setItemIndex(0);
    combo.setText(UnicodeString::fromUtf8(c.text));
    EXPECT_EQ(combo.ItemIndex(), c.index);
    EXPECT_EQ(combo.Text().toUtf8(), c.shown);
  }
}

// In the drop-down style, typed text is matched to the items without regard to case but kept as
// typed. Returning to the list style replaces it with the item's own spelling.
TEST_F(ComboBoxTest, OnlyTheDropDownStyleTakesTypedText) {
  EXPECT_EQ(combo.Style(), TComboBoxStyle::csDropDownList);
  combo.typeText(u"Otra");
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_TRUE(combo.Text().isEmpty());
  EXPECT_TRUE(events.empty());

  combo.setStyle(TComboBoxStyle::csDropDown);
  combo.typeText(u"Otra");
  combo.typeText(u"textiles del sur");
  EXPECT_EQ(events, (std::vector<std::string>{"change -1 Otra", "change 2 textiles del sur"}));
  combo.setStyle(TComboBoxStyle::csDropDownList);
  EXPECT_EQ(combo.Text().toUtf8(), "Textiles del Sur");
}

// The form is local and goes before the combo box, which has no owner and is freed with the
// fixture.
TEST_F(ComboBoxTest, TheWidgetShowsTheModelAndTheKeyboardChooses) {
  TForm form(nullptr);
  combo.setName(u"CmbEmpresa");
  combo.setDropDownCount(5);
  combo.setItemIndex(0);
  combo.setParent(&form);
  form.Handle();
  auto* box = qobject_cast<QComboBox*>(combo.widget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->objectName(), "CmbEmpresa");
  EXPECT_EQ(box->count(), 3);
  EXPECT_EQ(box->maxVisibleItems(), 5);
  EXPECT_FALSE(box->isEditable());
  EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
  // Choosing item 0 above has already logged a change.
  events.clear();

  // Down goes from item 0 to 1, and the letter T then jumps to "Textiles del Sur". Each key counts
  // as a user's pick, so it logs a click before the change.
  QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box, Qt::Key_T);
  EXPECT_EQ(events,
            (std::vector<std::string>{"click 1 Comercial Andina", "change 1 Comercial Andina",
                                      "click 2 Textiles del Sur", "change 2 Textiles del Sur"}));
  // The opposite direction: an index set in code must move the widget as well.
  combo.setItemIndex(0);
  EXPECT_EQ(box->currentIndex(), 0);
  combo.setItemIndex(-1);
  EXPECT_EQ(box->currentIndex(), -1);
}

TEST_F(ComboBoxTest, TheDropDownWidgetPassesTypingToTheModel) {
  TForm form(nullptr);
  combo.setStyle(TComboBoxStyle::csDropDown);
  combo.setParent(&form);
  form.Handle();
  auto* box = qobject_cast<QComboBox*>(combo.widget());
  ASSERT_TRUE(box->isEditable());
  // Keys go to the inner line edit, which is where an editable QComboBox takes its text.
  QTest::keyClicks(box->lineEdit(), "Otra");
  EXPECT_EQ(combo.Text(), u"Otra");
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(box->count(), 3);  // typed text is not added to the items
}

}  // namespace
