/*
 * Checks which events a client dataset raises for each operation, in what order, and what state it
 * is left in when a handler throws. A recorder attached to the dataset logs each event by name and
 * can throw from a chosen one; the parameterized test puts a three-row dataset on its second row,
 * prepares it, runs one operation and compares the log, state, record count, position and name
 * with a table row. The helper functions and lambdas supply the prepare and operation steps, and
 * the event lists supply the expected logs. Separate tests cover scrolling that cannot move,
 * retrying a failed post, and calls on closed or empty datasets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "tests/support/ErrorMessage.h"

namespace {

// Records every event of a three-row dataset and raises in the one named `failAt`.
// "Resolve" is the client dataset's resolver, which a post or delete reaches.
class EventRecorder {
 public:
  // Takes over the handlers of the dataset it is given. They capture this recorder by pointer, so
  // it has to stay at the same address while the dataset can still raise events; a copy would
  // leave them logging into the original.
  explicit EventRecorder(TClientDataSet& ds) : ds_(ds) {
    hook(ds.BeforeOpen, "BeforeOpen");
    hook(ds.AfterOpen, "AfterOpen");
    hook(ds.BeforeClose, "BeforeClose");
    hook(ds.AfterClose, "AfterClose");
    hook(ds.BeforeInsert, "BeforeInsert");
    hook(ds.AfterInsert, "AfterInsert");
    hook(ds.BeforeEdit, "BeforeEdit");
    hook(ds.AfterEdit, "AfterEdit");
    hook(ds.BeforePost, "BeforePost");
    hook(ds.AfterPost, "AfterPost");
    hook(ds.BeforeCancel, "BeforeCancel");
    hook(ds.AfterCancel, "AfterCancel");
    hook(ds.BeforeDelete, "BeforeDelete");
    hook(ds.AfterDelete, "AfterDelete");
    hook(ds.BeforeScroll, "BeforeScroll");
    hook(ds.AfterScroll, "AfterScroll");
    hook(ds.OnNewRecord, "OnNewRecord");
    // The resolver has a different signature from the other events, so it can't go through hook(),
    // but it feeds the same log and can fail in the same way.
    ds.OnResolve = [this](TClientDataSet&, const ChangeRecord&) { event("Resolve"); };
  }
  // Logs the name before it throws, so a failing event is the last entry of the log. With an empty
  // failAt nothing throws, since no recorded event has an empty name.
  void event(const std::string& name) {
    log.push_back(name);
    if (name == failAt) throw EDatabaseError(UnicodeString::fromUtf8("falla " + name));
  }
  std::vector<std::string> log;
  std::string failAt;

 private:
  // Assignment replaces any handler already set. The handler keeps only the pointer `name`, so
  // callers pass string literals, which live as long as the program.
  void hook(TDataSet::DataSetEvent& e, const char* name) {
    e = [this, name](TDataSet&) { event(name); };
  }
  TClientDataSet& ds_;
};

// One row of the table: how to set up, what to run, where to fail and what must hold afterwards.
// The state is compared in every case, but the count, position and name only while the dataset is
// still active, so a case that ends closed fills them with values that are not looked at.
struct EventCase {
  const char* name;
  std::function<void(TClientDataSet&)> prepare;  // runs before recording starts
  std::function<void(TClientDataSet&)> operation;
  const char* failAt;  // "" for none
  std::vector<std::string> log;
  TDataSetState state;
  int recordCount;
  // Positions count from 1. An insert that has not been posted, or an empty dataset, expects 0.
  int recNo;
  const char* name2;  // NAME of the active record afterwards
};

class DataSetEventsTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(DataSetEventsTest, RaisesEventsInOrderAndStopsAtAFailingHandler) {
  const EventCase& c = GetParam();
  TClientDataSet ds(nullptr);
  EventRecorder rec(ds);
  DataPacket packet = EmployeePacket();
  ds.setData(packet);
  // The middle row lets one fixture show neighbours on both sides: a delete here moves on to
  // Carla, and a cancelled insert has to come back to Beto.
  ds.Next();  // on Beto
  if (c.prepare) c.prepare(ds);
  // Clearing the log drops the events of opening, of the move to Beto and of the preparation. The
  // failure is armed only now because those steps raise events too: with "BeforeScroll" armed
  // earlier, the Next() above would already throw, outside the check that expects the exception.
  rec.log.clear();
  rec.failAt = c.failAt;
  if (*c.failAt) {
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { c.operation(ds); }), "falla " + rec.failAt);
  } else {
    c.operation(ds);
  }
  // When a handler fails, this also shows that no later event ran, because the expected list ends
  // at the failing one.
  EXPECT_EQ(rec.log, c.log);
  EXPECT_EQ(ds.State(), c.state);
  // RecordCount() raises on a closed dataset, so the remaining checks need an active one.
  if (ds.Active()) {
    // The active record is read only once it is known to be the right one.
    ASSERT_EQ(ds.RecordCount(), c.recordCount);
    ASSERT_EQ(ds.RecNo(), c.recNo);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString().toUtf8(), c.name2);
  }
}

using S = TDataSetState;
// Leaves the edit modified but not posted, so the operation under test decides whether "Zoe" is
// kept or dropped.
void EditName(TClientDataSet& ds) {
  ds.Edit();
  ds.FieldByName("NAME")->setAsString("Zoe");
}
void InsertZoe(TClientDataSet& ds) {
  ds.Insert();
  ds.FieldByName("ID")->setAsInteger(9);
  ds.FieldByName("NAME")->setAsString("Zoe");
}
// An insert whose OnNewRecord fills defaults (the recorder's handler still runs first).
void InsertWithDefaults(TClientDataSet& ds) {
  // The capture copies the recorder's handler before the assignment replaces it. Capturing the
  // dataset and calling its OnNewRecord instead would make the new handler call itself.
  ds.OnNewRecord = [recorded = ds.OnNewRecord](TDataSet& d) {
    recorded(d);
    d.FieldByName("ID")->setAsInteger(9);
    d.FieldByName("NAME")->setAsString("Nuevo");
  };
  ds.Insert();
}
// The change comes after OnNewRecord has finished, so it counts as a modification, unlike the
// defaults. Scrolling away therefore posts this insert, while the one holding only its defaults is
// cancelled.
void InsertWithDefaultsThenType(TClientDataSet& ds) {
  InsertWithDefaults(ds);
  ds.FieldByName("NAME")->setAsString("Zoe");
}
// Starting on Beto, the first delete moves to Carla and the second removes her, which leaves Ana
// as the only record for the operation under test.
void DeleteTwo(TClientDataSet& ds) {
  ds.Delete();
  ds.Delete();
}
auto Insert = [](TClientDataSet& ds) { ds.Insert(); };
auto Edit = [](TClientDataSet& ds) { ds.Edit(); };
auto Post = [](TClientDataSet& ds) { ds.Post(); };
auto Cancel = [](TClientDataSet& ds) { ds.Cancel(); };
auto Delete = [](TClientDataSet& ds) { ds.Delete(); };
auto Next = [](TClientDataSet& ds) { ds.Next(); };
auto Close = [](TClientDataSet& ds) { ds.Close(); };
// Giving new data to an open dataset closes it first, so the close events come before the open
// ones and the cursor ends on the first row.
auto Reopen = [](TClientDataSet& ds) { ds.setData(EmployeePacket()); };

// BeforeScroll comes before the new record exists, so a failure up to OnNewRecord returns to
// browsing Beto. A failure in AfterInsert comes too late for that and leaves the dataset
// inserting.
const std::vector<std::string> kInsert{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                       "AfterScroll"};
// A failure in BeforePost or Resolve keeps the dataset in edit or insert with "Zoe" still pending;
// by AfterPost the change is already in place.
const std::vector<std::string> kPost{"BeforePost", "Resolve", "AfterPost"};
// Resolve runs before the row is gone, so a failure there keeps all three records, while a failure
// in AfterDelete leaves two.
const std::vector<std::string> kDelete{"BeforeDelete", "BeforeScroll", "Resolve", "AfterDelete",
                                       "AfterScroll"};
// Returns the leading part of the list, including `last`: Upto(kInsert, "BeforeScroll") gives
// BeforeInsert and BeforeScroll. A name that is not in the list returns all of it, so a misspelt
// one shows up as a log mismatch.
std::vector<std::string> Upto(const std::vector<std::string>& all, const std::string& last) {
  std::vector<std::string> out;
  for (const auto& e : all) {
    out.push_back(e);
    if (e == last) break;
  }
  return out;
}

// Expected positions follow from starting on row 2 of 3. A posted insert takes Beto's place,
// giving 4 records with Zoe at 2; if Next() did the posting, the cursor goes on to Beto, now at 3.
// Deleting Beto leaves Carla at 2 of 2, and deleting the last row falls back to Beto at 2.
// Deleting during an insert only cancels it, so no delete events are expected and the count stays
// 3.
INSTANTIATE_TEST_SUITE_P(
    Operations, DataSetEventsTest,
    ::testing::Values(
        EventCase{"insert", nullptr, Insert, "", kInsert, S::dsInsert, 3, 0, ""},
        EventCase{"insert_before_insert", nullptr, Insert, "BeforeInsert",
                  Upto(kInsert, "BeforeInsert"), S::dsBrowse, 3, 2, "Beto"},
        EventCase{"insert_before_scroll", nullptr, Insert, "BeforeScroll",
                  Upto(kInsert, "BeforeScroll"), S::dsBrowse, 3, 2, "Beto"},
        EventCase{"insert_new_record", nullptr, Insert, "OnNewRecord", Upto(kInsert, "OnNewRecord"),
                  S::dsBrowse, 3, 2, "Beto"},
        EventCase{"insert_after_insert", nullptr, Insert, "AfterInsert",
                  Upto(kInsert, "AfterInsert"), S::dsInsert, 3, 0, ""},
        EventCase{"edit", nullptr, Edit, "", {"BeforeEdit", "AfterEdit"}, S::dsEdit, 3, 2, "Beto"},
        EventCase{"edit_before_edit",
                  nullptr,
                  Edit,
                  "BeforeEdit",
                  {"BeforeEdit"},
                  S::dsBrowse,
                  3,
                  2,
                  "Beto"},
        EventCase{"edit_after_edit",
                  nullptr,
                  Edit,
                  "AfterEdit",
                  {"BeforeEdit", "AfterEdit"},
                  S::dsEdit,
                  3,
                  2,
                  "Beto"},
        EventCase{"post_edit", EditName, Post, "", kPost, S::dsBrowse, 3, 2, "Zoe"},
        EventCase{"post_edit_before_post", EditName, Post, "BeforePost", Upto(kPost, "BeforePost"),
                  S::dsEdit, 3, 2, "Zoe"},
        EventCase{"post_edit_resolve", EditName, Post, "Resolve", Upto(kPost, "Resolve"), S::dsEdit,
                  3, 2, "Zoe"},
        EventCase{"post_edit_after_post", EditName, Post, "AfterPost", kPost, S::dsBrowse, 3, 2,
                  "Zoe"},
        EventCase{"post_insert", InsertZoe, Post, "", kPost, S::dsBrowse, 4, 2, "Zoe"},
        EventCase{"post_insert_before_post", InsertZoe, Post, "BeforePost",
                  Upto(kPost, "BeforePost"), S::dsInsert, 3, 0, "Zoe"},
        EventCase{"post_insert_resolve", InsertZoe, Post, "Resolve", Upto(kPost, "Resolve"),
                  S::dsInsert, 3, 0, "Zoe"},
        EventCase{"cancel_edit",
                  EditName,
                  Cancel,
                  "",
                  {"BeforeCancel", "AfterCancel"},
                  S::dsBrowse,
                  3,
                  2,
                  "Beto"},
        EventCase{"cancel_before_cancel",
                  EditName,
                  Cancel,
                  "BeforeCancel",
                  {"BeforeCancel"},
                  S::dsEdit,
                  3,
                  2,
                  "Zoe"},
        EventCase{"cancel_after_cancel",
                  EditName,
                  Cancel,
                  "AfterCancel",
                  {"BeforeCancel", "AfterCancel"},
                  S::dsBrowse,
                  3,
                  2,
                  "Beto"},
        EventCase{"cancel_insert",
                  InsertZoe,
                  Cancel,
                  "",
                  {"BeforeCancel", "AfterCancel"},
                  S::dsBrowse,
                  3,
                  2,
                  "Beto"},
        EventCase{"delete", nullptr, Delete, "", kDelete, S::dsBrowse, 2, 2, "Carla"},
        EventCase{"delete_last", Next, Delete, "", kDelete, S::dsBrowse, 2, 2, "Beto"},
        EventCase{"delete_the_only_record", DeleteTwo, Delete, "", kDelete, S::dsBrowse, 0, 0, ""},
        EventCase{"delete_before_delete", nullptr, Delete, "BeforeDelete",
                  Upto(kDelete, "BeforeDelete"), S::dsBrowse, 3, 2, "Beto"},
        EventCase{"delete_before_scroll", nullptr, Delete, "BeforeScroll",
                  Upto(kDelete, "BeforeScroll"), S::dsBrowse, 3, 2, "Beto"},
        EventCase{"delete_resolve", nullptr, Delete, "Resolve", Upto(kDelete, "Resolve"),
                  S::dsBrowse, 3, 2, "Beto"},
        EventCase{"delete_after_delete", nullptr, Delete, "AfterDelete",
                  Upto(kDelete, "AfterDelete"), S::dsBrowse, 2, 2, "Carla"},
        EventCase{"delete_while_inserting_cancels",
                  Insert,
                  Delete,
                  "",
                  {"BeforeCancel", "AfterCancel"},
                  S::dsBrowse,
                  3,
                  2,
                  "Beto"},
        EventCase{"scroll",
                  nullptr,
                  Next,
                  "",
                  {"BeforeScroll", "AfterScroll"},
                  S::dsBrowse,
                  3,
                  3,
                  "Carla"},
        EventCase{"scroll_before_scroll",
                  nullptr,
                  Next,
                  "BeforeScroll",
                  {"BeforeScroll"},
                  S::dsBrowse,
                  3,
                  2,
                  "Beto"},
        EventCase{"scroll_posts_a_modified_edit",
                  EditName,
                  Next,
                  "",
                  {"BeforePost", "Resolve", "AfterPost", "BeforeScroll", "AfterScroll"},
                  S::dsBrowse,
                  3,
                  3,
                  "Carla"},
        EventCase{"scroll_cancels_an_untouched_insert",
                  Insert,
                  Next,
                  "",
                  {"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"},
                  S::dsBrowse,
                  3,
                  3,
                  "Carla"},
        EventCase{"scroll_cancels_an_insert_holding_only_its_defaults",
                  InsertWithDefaults,
                  Next,
                  "",
                  {"BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"},
                  S::dsBrowse,
                  3,
                  3,
                  "Carla"},
        EventCase{"scroll_posts_an_insert_changed_after_its_defaults",
                  InsertWithDefaultsThenType,
                  Next,
                  "",
                  {"BeforePost", "Resolve", "AfterPost", "BeforeScroll", "AfterScroll"},
                  S::dsBrowse,
                  4,
                  3,
                  "Beto"},
        EventCase{"scroll_stays_when_the_post_fails",
                  EditName,
                  Next,
                  "Resolve",
                  {"BeforePost", "Resolve"},
                  S::dsEdit,
                  3,
                  2,
                  "Zoe"},
        EventCase{"insert_posts_a_modified_edit",
                  EditName,
                  Insert,
                  "",
                  {"BeforePost", "Resolve", "AfterPost", "BeforeInsert", "BeforeScroll",
                   "OnNewRecord", "AfterInsert", "AfterScroll"},
                  S::dsInsert,
                  3,
                  0,
                  ""},
        EventCase{
            "close", nullptr, Close, "", {"BeforeClose", "AfterClose"}, S::dsInactive, 0, 0, ""},
        EventCase{"close_before_close",
                  nullptr,
                  Close,
                  "BeforeClose",
                  {"BeforeClose"},
                  S::dsBrowse,
                  3,
                  2,
                  "Beto"},
        EventCase{"reopen",
                  nullptr,
                  Reopen,
                  "",
                  {"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen", "AfterScroll"},
                  S::dsBrowse,
                  3,
                  1,
                  "Ana"},
        EventCase{"reopen_before_open",
                  nullptr,
                  Reopen,
                  "BeforeOpen",
                  {"BeforeClose", "AfterClose", "BeforeOpen"},
                  S::dsInactive,
                  0,
                  0,
                  ""}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST(DataSetScrollTest, BothScrollEventsAlsoWhenTheCursorCannotMove) {
  TClientDataSet ds(nullptr);
  ds.setData(EmployeePacket());
  int before = 0, after = 0;
  // The counters are attached after the data is loaded, because opening raises AfterScroll as well
  // and would be counted.
  ds.BeforeScroll = [&](TDataSet&) { ++before; };
  ds.AfterScroll = [&](TDataSet&) { ++after; };
  ds.Prior();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(ds.Bof());
  // A search that finds nothing raises BeforeScroll but not AfterScroll, so only the first counter
  // goes up, from 1 to 2. Prior() on the first row raised both.
  EXPECT_FALSE(ds.Locate("NAME", Text("Nadie")));
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 1);
}

TEST(DataSetPostErrorTest, PostErrorHandlerSeesTheErrorAndMayRetry) {
  TClientDataSet ds(nullptr);
  ds.setData(EmployeePacket());
  int attempts = 0;
  ds.OnResolve = [&](TClientDataSet&, const ChangeRecord&) {
    // Only the first attempt fails, so the retry asked for below can succeed and the count ends at
    // 2.
    if (++attempts == 1) throw EDatabaseError(u"Registro cambiado por otro usuario");
  };
  std::string seen;
  ds.OnPostError = [&](TDataSet&, Exception& e, TDataAction& action) {
    seen = e.Message().toUtf8();
    // The action is passed by reference and tells Post() what to do next. With a retry that
    // succeeds, Post() returns normally and the exception never reaches the test.
    action = TDataAction::daRetry;
  };
  EditName(ds);
  ds.Post();
  EXPECT_EQ(seen, "Registro cambiado por otro usuario");
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString().toUtf8(), "Zoe");
}

TEST(DataSetStateTest, OperationsOnAClosedDatasetRaise) {
  TClientDataSet ds(nullptr);
  const char* closed = "No se puede realizar esta operación en un conjunto de datos cerrado";
  // The dataset was never given data, so it is closed, and reading the record count must raise
  // just as moving or editing does.
  std::vector<std::function<void()>> ops{
      [&] { ds.First(); }, [&] { ds.Next(); },   [&] { ds.Insert(); },           [&] { ds.Edit(); },
      [&] { ds.Post(); },  [&] { ds.Delete(); }, [&] { (void)ds.RecordCount(); }};
  for (auto& op : ops) EXPECT_EQ(MessageOf<EDatabaseError>(op), closed);
}

TEST(DataSetStateTest, PostWithoutEditAndDeleteOnEmptyRaise) {
  TClientDataSet ds(nullptr);
  // The field has to be defined before CreateDataSet(), which builds an open dataset with that one
  // column and no rows.
  ds.FieldDefs().Add(u"ID", TFieldType::ftInteger);
  ds.CreateDataSet();
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.Post(); }),
            "El conjunto de datos no está en modo de edición o inserción");
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.Delete(); }),
            "No se puede realizar esta operación en un conjunto de datos vacío");
  // This comes last because it changes the state: once inserting, Post() would no longer fail for
  // lack of an edit, and Delete() would cancel the insert instead of raising.
  ds.Edit();  // on an empty dataset: an append
  EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
}

}  // namespace
