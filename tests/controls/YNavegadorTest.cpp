// The dataset navigator on a real in-memory dataset: which buttons are on in each state of
// the dataset, what each click does, the question before a delete, a refused post, and
// the row of buttons shown offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Form.h"
#include "suite/controls/YNavegador.h"
#include "tests/db/DbTestSupport.h"

namespace {

using enum TNavigateBtn;

// Serves both as the list of buttons that enabled() asks about and as their names in failure
// messages. A button left out here would go unchecked in the state tests. The same names find the
// tool buttons on the widget row.
const std::map<TNavigateBtn, const char*> kButtonNames{
    {nbFirst, "nbFirst"},   {nbPrior, "nbPrior"},    {nbNext, "nbNext"}, {nbLast, "nbLast"},
    {nbInsert, "nbInsert"}, {nbDelete, "nbDelete"},  {nbEdit, "nbEdit"}, {nbPost, "nbPost"},
    {nbCancel, "nbCancel"}, {nbRefresh, "nbRefresh"}};

// The three employees (ID, NAME, SALARY) on a navigator; errors and questions are kept.
class NavigatorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    // Dataset, data source and navigator are chained here once, so a test only has to open or move
    // ds for the navigator to follow.
    source.setDataSet(&ds);
    nav.setName(u"NvgPrueba");
    nav.setDataSource(&source);
    Application->setExceptionDisplay(
        [this](const UnicodeString& message) { messages.push_back(message.toUtf8()); });
    SetDialogResponder([this](const UnicodeString& text) {
      // The answer is read when the question is asked, so a test may change it between clicks.
      questions.push_back(text.toUtf8());
      return answer;
    });
  }
  void TearDown() override {
    // Both callbacks capture this fixture and are set application-wide, so they must be gone
    // before it is destroyed.
    Application->setExceptionDisplay({});
    SetDialogResponder({});
  }
  TNavButtonSet enabled() const {
    // Asks the navigator itself and not its widgets, so it works without a form or a visible row.
    TNavButtonSet on;
    for (const auto& [button, name] : kButtonNames)
      if (nav.ButtonEnabled(button)) on.insert(button);
    return on;
  }
  std::string names(const TNavButtonSet& buttons) const {
    // Both sides of a comparison are sets walked in the same order, so equal sets give equal
    // texts, and a failure shows button names instead of numbers.
    std::string out;
    for (TNavigateBtn b : buttons) out += std::string(kButtonNames.at(b)) + " ";
    return out;
  }

  // The order matters at the end: members are destroyed in reverse, so the navigator goes first,
  // then the data source, and the dataset it points to last.
  TClientDataSet ds{nullptr};
  TDataSource source{nullptr};
  TYNavegador nav{nullptr};
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool answer = true;
};

// A state to bring a closed dataset into, and the exact set of buttons that must be on there; a
// button too many fails as much as one missing.
struct StateCase {
  const char* name;
  std::function<void(TClientDataSet&)> reach;
  TNavButtonSet enabled;
};

TEST_F(NavigatorTest, TheButtonsFollowTheStateOfTheDataset) {
  const StateCase cases[] = {
      {"closed", [](TClientDataSet&) {}, {}},
      {"empty",
       [](TClientDataSet& d) {
         // The packet keeps its fields and loses its rows, giving an open dataset without records.
         // That differs from a closed one: inserting and refreshing are possible.
         DataPacket none = EmployeePacket();
         none.values.clear();
         d.setData(none);
       },
       {nbInsert, nbRefresh}},
      {"just opened (at Bof)",
       [](TClientDataSet& d) { d.setData(EmployeePacket()); },
       {nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbRefresh}},
      {"between the ends",
       [](TClientDataSet& d) {
         d.setData(EmployeePacket());
         d.Next();
       },
       {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbRefresh}},
      {"at the last record (at Eof)",
       [](TClientDataSet& d) {
         d.setData(EmployeePacket());
         d.Last();
       },
       {nbFirst, nbPrior, nbInsert, nbDelete, nbEdit, nbRefresh}},
      {"editing",
       [](TClientDataSet& d) {
         d.setData(EmployeePacket());
         // Moving off the first record keeps all four movement buttons on, so what differs from
         // "between the ends" comes from editing alone: insert, edit and refresh go off, post and
         // cancel come on.
         d.Next();
         d.Edit();
       },
       {nbFirst, nbPrior, nbNext, nbLast, nbDelete, nbPost, nbCancel}},
      {"inserting",
       [](TClientDataSet& d) {
         d.setData(EmployeePacket());
         d.Next();
         d.Insert();
       },
       {nbFirst, nbPrior, nbNext, nbLast, nbDelete, nbPost, nbCancel}},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Closing ends whatever edit or insert the case before left open, so each case starts from the
    // same point.
    ds.Close();
    c.reach(ds);
    EXPECT_EQ(names(enabled()), names(c.enabled));
  }
  // The dataset is opened again first, so that the missing data source is the only reason left for
  // every button to be off.
  ds.setData(EmployeePacket());
  nav.setDataSource(nullptr);
  EXPECT_EQ(names(enabled()), "") << "without a data source";
}

TEST_F(NavigatorTest, EachClickDoesWhatItsButtonSays) {
  ds.setData(EmployeePacket());
  // With three records the moves run 3, 2, 1, 2. The row ends on the second record, and the steps
  // below depend on that.
  nav.BtnClick(nbLast);
  EXPECT_EQ(ds.RecNo(), 3);
  nav.BtnClick(nbPrior);
  EXPECT_EQ(ds.RecNo(), 2);
  nav.BtnClick(nbFirst);
  EXPECT_EQ(ds.RecNo(), 1);
  nav.BtnClick(nbNext);
  EXPECT_EQ(ds.RecNo(), 2);

  nav.BtnClick(nbEdit);
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  ds.FieldByName("NAME")->setAsString(u"Bernardo");
  nav.BtnClick(nbPost);
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString(), u"Bernardo");

  nav.BtnClick(nbInsert);
  EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
  nav.BtnClick(nbCancel);
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  // The cancelled insert leaves no row behind: the count is still the three records of the packet.
  EXPECT_EQ(ds.RecordCount(), 3);

  nav.BtnClick(nbRefresh);
  // The refresh keeps the cursor on the second record and does not go back to the first.
  EXPECT_EQ(ds.RecNo(), 2);
  nav.BtnClick(nbPost);  // off while browsing: nothing, no error
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(questions.empty());
}

struct DeleteCase {
  const char* name;
  bool answer;
  int recordsLeft;
  int currentId;
};

TEST_F(NavigatorTest, DeleteAsksFirstAndDeletesOnlyOnYes) {
  // Both cases start on the record with ID 2. On yes it goes, two records are left and the next
  // one, ID 3, becomes current; on no, all three stay and ID 2 is still current.
  const DeleteCase cases[] = {{"Sí", true, 2, 3}, {"No", false, 3, 2}};
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded afresh each turn, since the first case really deletes a record.
    ds.setData(EmployeePacket());
    ds.Next();
    questions.clear();
    answer = c.answer;
    nav.BtnClick(nbDelete);
    EXPECT_EQ(questions, std::vector<std::string>{"¿Borrar el registro?"});
    EXPECT_EQ(ds.RecordCount(), c.recordsLeft);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), c.currentId);
  }
}

TEST_F(NavigatorTest, ARefusedPostIsShownAndTheRecordStaysInItsEdit) {
  ds.setData(EmployeePacket());
  // Thrown before the record is stored, as a validation rule would do. BtnClick must catch it and
  // hand the text to the application's display, for an error let through would end the test here.
  ds.BeforePost = [](TDataSet&) { throw EDatabaseError(u"El registro no se pudo grabar"); };
  nav.BtnClick(nbEdit);
  ds.FieldByName("NAME")->setAsString(u"Zoe");
  nav.BtnClick(nbPost);
  EXPECT_EQ(messages, std::vector<std::string>{"El registro no se pudo grabar"});
  // The failed post loses nothing: the dataset is still editing, the typed name is still in the
  // field, and the post button stays on for another try.
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString(), u"Zoe");
  EXPECT_TRUE(nav.ButtonEnabled(nbPost));
}

TEST_F(NavigatorTest, TheRowShowsTheVisibleButtonsWithTheirHintsAndState) {
  TForm form(nullptr);
  form.setBounds(0, 0, 300, 40);
  nav.setBounds(0, 0, 200, 28);
  nav.setVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
  nav.setFlat(true);
  nav.setParent(&form);
  ds.setData(EmployeePacket());
  form.Show();
  QWidget* row = nav.widget();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->objectName(), "NvgPrueba");
  auto button = [row](const char* name) { return row->findChild<QToolButton*>(name); };
  EXPECT_TRUE(button("nbFirst")->isVisible());
  EXPECT_EQ(button("nbInsert"), nullptr)
      << "a button not shown is not made, so no reader offers it";
  EXPECT_EQ(button("nbFirst")->width(), 50) << "four buttons share the width";
  EXPECT_TRUE(button("nbNext")->autoRaise());
  EXPECT_EQ(button("nbNext")->toolTip(), "Siguiente");
  EXPECT_EQ(button("nbNext")->accessibleName(), "Siguiente");
  EXPECT_FALSE(button("nbFirst")->isEnabled()) << "at Bof";

  QTest::mouseClick(button("nbLast"), Qt::LeftButton);
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_TRUE(button("nbFirst")->isEnabled());
  EXPECT_FALSE(button("nbLast")->isEnabled());

  nav.setHints(TStringList());
  EXPECT_EQ(button("nbNext")->toolTip(), "") << "no hints, no tooltips";
  EXPECT_EQ(button("nbNext")->accessibleName(), "Siguiente");
}

TEST_F(NavigatorTest, ADataSourceThatGoesAwayTurnsEveryButtonOff) {
  // Made on the heap so that it can be deleted while the navigator still points to it; the
  // fixture's own source stays out of the way.
  auto* gone = new TDataSource(nullptr);
  gone->setDataSet(&ds);
  ds.setData(EmployeePacket());
  nav.setDataSource(gone);
  EXPECT_TRUE(nav.ButtonEnabled(nbNext));
  delete gone;
  EXPECT_EQ(nav.DataSource(), nullptr);
  EXPECT_EQ(names(enabled()), "");
  // A click with no data source does nothing and reports no error.
  nav.BtnClick(nbNext);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
