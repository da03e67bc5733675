// Coming back to a record: the look-up on several key fields, and TDataSetPlace after the
// cursor walked away, after the records were loaded anew in another order or without the
// record, and when there was nothing to come back to.
#include "platform/db/TDataSetPlace.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "platform/db/TClientDataSet.h"
#include "tests/support/ErrorMessage.h"

namespace {

// ID, NAME, SALARY: 1 Ana 100, 2 Beto 200, 3 Carla null, 4 Ana 300, 5 Beto 200.
DataPacket TwoAnas() {
  DataPacket p = EmployeePacket();
  p.values.insert(p.values.end(), {Variant(int32_t(4)), Text("Ana"), Variant(300.0),
                                   Variant(int32_t(5)), Text("Beto"), Variant(200.0)});
  return p;
}

// The rows of `packet` from the last to the first.
DataPacket Reversed(DataPacket packet) {
  const size_t width = packet.fields.size();
  std::vector<Variant> values;
  for (size_t row = packet.values.size() / width; row-- > 0;)
    values.insert(values.end(), packet.values.begin() + static_cast<long>(row * width),
                  packet.values.begin() + static_cast<long>((row + 1) * width));
  packet.values = values;
  return packet;
}

struct KeysCase {
  const char* name;
  std::vector<UnicodeString> fields;
  std::vector<Variant> values;
  TLocateOptions options;
  int recNo;  // 0: not found, the cursor stays on record 2
};

void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }

class LocateKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(LocateKeysTest, FindsTheFirstRecordEveryFieldMatchesOrStays) {
  const KeysCase& c = GetParam();
  TClientDataSet ds(nullptr);
  ds.setData(TwoAnas());
  ds.setRecNo(2);
  EXPECT_EQ(ds.Locate(c.fields, c.values, c.options), c.recNo != 0);
  EXPECT_EQ(ds.RecNo(), c.recNo ? c.recNo : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LocateKeysTest,
    ::testing::Values(
        KeysCase{"BothFieldsMatch", {u"NAME", u"SALARY"}, {Text("Ana"), Variant(300.0)}, 0, 4},
        KeysCase{
            "TheFirstOfTwoMatches", {u"NAME", u"SALARY"}, {Text("Beto"), Variant(200.0)}, 0, 2},
        KeysCase{
            "OneFieldMatchesOnly", {u"NAME", u"SALARY"}, {Text("Carla"), Variant(100.0)}, 0, 0},
        KeysCase{"OptionsApplyToTheTexts",
                 {u"SALARY", u"NAME"},
                 {Variant(int32_t(300)), Text("an")},
                 loCaseInsensitive | loPartialKey,
                 4},
        KeysCase{"ANullKey", {u"NAME", u"SALARY"}, {Text("Carla"), Variant::Null()}, 0, 3},
        KeysCase{"OneField", {u"ID"}, {Variant(int32_t(5))}, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocateKeys, AnUnknownFieldRaisesBeforeTheCursorMoves) {
  TClientDataSet ds(nullptr);
  ds.setData(TwoAnas());
  int scrolls = 0;
  ds.BeforeScroll = [&](TDataSet&) { ++scrolls; };
  EXPECT_EQ(MessageOf<EDatabaseError>([&] {
              ds.Locate({u"NAME", u"NOPE"}, {Text("Ana"), Variant(int32_t(1))});
            }),
            "Campo 'NOPE' no encontrado");
  EXPECT_EQ(scrolls, 0);
}

class DataSetPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.setData(TwoAnas());
    ds.setRecNo(4);
    ds.AfterScroll = [this](TDataSet&) { ++scrolls; };
  }
  TClientDataSet ds{nullptr};
  int scrolls = 0;
};

TEST_F(DataSetPlaceTest, ComesBackToTheRecordAfterTheCursorWalkedAway) {
  for (const std::vector<UnicodeString>& keys :
       {std::vector<UnicodeString>{u"ID"}, std::vector<UnicodeString>{}}) {
    SCOPED_TRACE(keys.empty() ? "by record number" : "by key");
    ds.setRecNo(4);
    const TDataSetPlace place(ds, keys);
    for (ds.First(); !ds.Eof(); ds.Next()) {
    }
    EXPECT_TRUE(place.restore());
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(ds.FieldByName("SALARY")->AsFloat(), 300.0);
  }
}

TEST_F(DataSetPlaceTest, FindsTheRecordByItsKeyAmongRecordsLoadedAnew) {
  const TDataSetPlace place(ds, {u"NAME", u"SALARY"});
  ds.setData(Reversed(TwoAnas()));
  EXPECT_TRUE(place.restore());
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 4);
}

TEST_F(DataSetPlaceTest, ARecordThatIsGoneLeavesTheCursorWhereItIs) {
  const TDataSetPlace byKey(ds, {u"ID"});
  const TDataSetPlace byNumber(ds, {});
  ds.setData(EmployeePacket());  // records 1 to 3 only
  ds.setRecNo(2);
  scrolls = 0;
  EXPECT_FALSE(byKey.restore());
  EXPECT_FALSE(byNumber.restore());
  EXPECT_EQ(ds.RecNo(), 2);
  ds.Close();
  EXPECT_FALSE(byKey.restore());
}

TEST_F(DataSetPlaceTest, TheCurrentRecordIsNotMovedTo) {
  const TDataSetPlace place(ds, {u"ID"});
  scrolls = 0;
  EXPECT_TRUE(place.restore());
  EXPECT_EQ(scrolls, 0);
}

TEST_F(DataSetPlaceTest, ThereIsNothingToComeBackToWhileClosedEmptyOrInserting) {
  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"Closed", [this] { ds.Close(); }},
      {"Empty",
       [this] {
         DataPacket none = TwoAnas();
         none.values.clear();
         ds.setData(none);
       }},
      {"Inserting", [this] { ds.Insert(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ds.setData(TwoAnas());
    c.arrange();
    const TDataSetPlace place(ds, {u"ID"});
    EXPECT_FALSE(place.holds());
    EXPECT_EQ(place.recNo(), 0);
    if (ds.Active()) ds.Cancel();
    ds.setData(TwoAnas());
    EXPECT_FALSE(place.restore());
    EXPECT_EQ(ds.RecNo(), 1);
  }
}

}  // namespace
