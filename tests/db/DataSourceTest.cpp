/*
 * Drives a client dataset and checks what a data source and a link attached to it are told, and in
 * what order. The fixture joins dataset, source and link while the dataset is closed, and its
 * tests then open the dataset with the employee packet and change its row or state. The link's
 * overrides fill `log` and the source's handlers fill `events`, so a missing, extra or reordered
 * notification shows as a different list. The last test owns its objects through pointers to
 * choose which is destroyed first.
 */
#include "platform/db/TDataSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "platform/db/TDataLink.h"

namespace {

// A control's link that logs what it is told and writes a pending entry before post.
class RecordingLink : public TDataLink {
 public:
  std::vector<std::string> log;
  std::string pending;

 protected:
  void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
  void DataSetChanged() override { log.push_back("dataset"); }
  void RecordChanged(TField* field) override {
    log.push_back("record " + (field ? field->FieldName().toUtf8() : std::string("*")));
  }
  void EditingChanged() override { log.push_back(Editing() ? "editing" : "browsing"); }
  void UpdateData() override {
    // The guard keeps a link with nothing typed from assigning NAME, which would add a "record
    // NAME" entry of its own. Clearing afterwards makes each pending text be written once.
    if (!pending.empty()) DataSet()->FieldByName("NAME")->setAsString(pending);
    pending.clear();
  }
};

class DataSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source.setDataSet(&ds);
    link.setDataSource(&source);
    source.OnDataChange = [this](TDataSource&, TField* f) {
      events.push_back("data " + (f ? f->FieldName().toUtf8() : std::string("*")));
    };
    source.OnStateChange = [this](TDataSource& s) {
      events.push_back("state " + std::to_string(static_cast<int>(s.State())));
    };
  }
  TClientDataSet ds{nullptr};
  TDataSource source{nullptr};
  RecordingLink link;
  std::vector<std::string> events;
};

TEST_F(DataSourceTest, FollowsOpenScrollEditAndPost) {
  ds.setData(EmployeePacket());
  ds.Next();
  ds.Edit();
  ds.FieldByName("NAME")->setAsString("Zoe");
  link.pending = "Zulema";  // typed in the control, not yet written
  // Post asks the link for its pending text before storing the row, so "Zulema" replaces the "Zoe"
  // assigned above. That second assignment is the second "record NAME" in the log.
  ds.Post();
  EXPECT_EQ(ds.FieldByName("NAME")->AsString().toUtf8(), "Zulema");
  ds.Close();
  EXPECT_EQ(link.log, (std::vector<std::string>{"active", "dataset", "dataset", "editing",
                                                "dataset", "record NAME", "record NAME", "browsing",
                                                "dataset", "inactive"}));
  EXPECT_EQ(events,
            (std::vector<std::string>{"state 1", "data *", "data *", "state 2", "data *",
                                      "data NAME", "data NAME", "state 1", "data *", "state 0"}));
}

TEST_F(DataSourceTest, DisabledControlsNestAndEnableNotifiesOnce) {
  ds.setData(EmployeePacket());
  // Drops the two entries from opening, so that later checks see just what happens around the
  // disabled span.
  events.clear();
  ds.DisableControls();
  ds.DisableControls();
  ds.Next();
  ds.Next();
  ds.EnableControls();
  EXPECT_TRUE(ds.ControlsDisabled());
  EXPECT_TRUE(events.empty());
  ds.Edit();
  ds.EnableControls();
  EXPECT_FALSE(ds.ControlsDisabled());
  // The two moves and the edit collapse into one state entry and one data entry, sent when the
  // second enable brings the nesting back to zero.
  EXPECT_EQ(events, (std::vector<std::string>{"state 2", "data *"}));
  ds.EnableControls();  // unbalanced: ignored
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(DataSourceTest, DisabledDataSourceTellsNothing) {
  source.setEnabled(false);
  ds.setData(EmployeePacket());
  ds.Next();
  EXPECT_TRUE(events.empty());
  // A disabled source reports itself inactive although its dataset is open.
  EXPECT_EQ(source.State(), TDataSetState::dsInactive);
}

TEST_F(DataSourceTest, AutoEditThroughTheLink) {
  ds.setData(EmployeePacket());
  EXPECT_TRUE(link.Edit());
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  // Back to browsing first, or the refused edit below could not be told from one already under
  // way.
  ds.Cancel();
  source.setAutoEdit(false);
  EXPECT_FALSE(link.Edit());
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
}

TEST(DataSourceLifetimeTest, EitherSideGoingAwayDetachesTheOther) {
  auto ds = std::make_unique<TClientDataSet>(nullptr);
  auto source = std::make_unique<TDataSource>(nullptr);
  RecordingLink link;
  source->setDataSet(ds.get());
  link.setDataSource(source.get());
  ds->setData(EmployeePacket());
  ds.reset();
  EXPECT_EQ(source->DataSet(), nullptr);
  EXPECT_EQ(link.DataSet(), nullptr);
  EXPECT_FALSE(link.Active());
  source.reset();
  EXPECT_EQ(link.DataSource(), nullptr);
}

}  // namespace
