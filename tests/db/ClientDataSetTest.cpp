/*
 * Checks the client dataset without a server: packets are handed in with setData() or by a
 * data-request handler, and posted changes go to the change log or to a resolver set by the test.
 * The tests follow a record's life: filling and binding fields, moving and locating, editing and
 * resolving, and calculated and look-up fields. Most of them start from EmployeePacket(), whose
 * three records are Ana with salary 100, Beto with 200 and Carla with none. The checks depend on
 * order, since many read the state that the previous step left behind.
 */
#include "platform/db/TClientDataSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DbTestSupport.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ErrorMessage.h"

namespace {

// Moves the cursor and leaves it on the last record, which callers may rely on or have to undo.
std::vector<std::string> Names(TClientDataSet& ds) {
  std::vector<std::string> names;
  for (ds.First(); !ds.Eof(); ds.Next())
    names.push_back(ds.FieldByName("NAME")->AsString().toUtf8());
  return names;
}

// No field is declared here, so opening creates one for each column, with type, size and required
// flag taken from the packet.
TEST(ClientDataSetFillTest, DefaultFieldsComeFromThePacketDefinitions) {
  TClientDataSet ds(nullptr);
  ds.setData(EmployeePacket());
  ASSERT_EQ(ds.FieldCount(), 3);
  EXPECT_EQ(ds.Fields(1)->FieldName().toUtf8(), "NAME");
  EXPECT_EQ(ds.Fields(1)->DataType(), TFieldType::ftString);
  EXPECT_EQ(ds.Fields(1)->Size(), 10);
  EXPECT_EQ(ds.Fields(1)->Index(), 1);
  EXPECT_TRUE(ds.Fields(0)->Required());
  // Names are matched without regard to letter case, and the same field object comes back each
  // time.
  EXPECT_EQ(ds.FieldByName("name"), ds.Fields(1));
  EXPECT_EQ(ds.FieldByName(u"Salary"), ds.Fields(2));
  // FindField() answers an unknown name with null, while FieldByName() raises for it.
  EXPECT_EQ(ds.FindField("MISSING"), nullptr);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.FieldByName("COD_EMPL"); }),
            "Campo 'COD_EMPL' no encontrado");
  EXPECT_EQ(MessageOf<EListError>([&] { ds.Fields(3); }), "Índice de lista fuera de límites (3)");
  EXPECT_EQ(ds.FieldDefs().Count(), 3);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(Names(ds), (std::vector<std::string>{"Ana", "Beto", "Carla"}));
  // Names() left the cursor on Carla, the one record without a salary.
  EXPECT_TRUE(ds.FieldByName("SALARY")->IsNull());
}

TEST(ClientDataSetFillTest, PersistentFieldsBindByNameAndAMissingOneRaises) {
  TComponent module(nullptr);
  TClientDataSet ds(&module);
  // Declared 4 wide over a column that is 10 wide. The field's own size counts when it is written,
  // so "Gabriela" is posted as "Gabr".
  auto* name = new TField(&module, TFieldType::ftString, 4);
  name->setName(u"QryEmplNAME");
  name->setFieldName(u"NAME");
  name->setDataSet(&ds);
  ds.setData(EmployeePacket());
  // One declared field is enough to suppress the default ones: ID and SALARY have no field, though
  // their values stay in the record.
  EXPECT_EQ(ds.FieldCount(), 1);
  EXPECT_EQ(ds.FieldByName("NAME"), name);
  EXPECT_EQ(ds.FindField("ID"), nullptr);
  EXPECT_EQ(name->AsString().toUtf8(), "Ana");
  ds.Edit();
  ds.FieldByName("NAME")->setAsString("Gabriela");
  ds.Post();
  EXPECT_EQ(ds.ChangeLog().back().newValues[1], Text("Gabr"));
  EXPECT_EQ(ds.ChangeLog().back().newValues[0], Variant(int32_t(1)));  // undeclared column kept
  ds.Close();

  auto* code = new TField(&module, TFieldType::ftFloat);
  code->setFieldName(u"COD_EMPL");
  code->setDataSet(&ds);
  // A declared field without its column refuses the whole opening, and the dataset stays closed
  // instead of opening with an unbound field.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.setData(EmployeePacket()); }),
            "Campo 'COD_EMPL' no encontrado");
  EXPECT_FALSE(ds.Active());
}

// A packet of one text column T holding `texts` (null for a null).
DataPacket TextPacket(const std::vector<const char*>& texts) {
  DataPacket p;
  p.fields = {{"T", TFieldType::ftString, 40, false}};
  // Values lie row after row, and with one column each value is a row.
  for (const char* t : texts) p.values.push_back(t ? Text(t) : Variant::Null());
  return p;
}

std::vector<std::string> TextsOf(TClientDataSet& ds) {
  std::vector<std::string> texts;
  // The "(null)" mark keeps a null apart from an empty text, which AsString() alone would not
  // show.
  for (ds.First(); !ds.Eof(); ds.Next())
    texts.push_back(ds.FieldByName("T")->IsNull() ? "(null)" : ds.FieldByName("T")->AsString().toUtf8());
  return texts;
}

// A dataset opened again, as a look-up is, shows only what the new packet holds, whatever
// it held before or whatever an opening that failed had read; a closed list of many rows
// gives back the room its rows took.
TEST(ClientDataSetFillTest, OpenedAgainItShowsOnlyTheNewRows) {
  TClientDataSet ds(nullptr);
  // The first packet has more rows and a longer text than the second, so anything left over from
  // it would show.
  ds.setData(TextPacket({"un texto bastante largo", "otro", nullptr}));
  ds.Close();
  ds.setData(TextPacket({"corto"}));
  EXPECT_EQ(TextsOf(ds), std::vector<std::string>{"corto"});

  DataPacket refused = TextPacket({"bien"});
  // An array cannot become text, so the opening fails at the second row, after "bien" has been
  // read and before "nunca".
  refused.values.push_back(Variant::array(0, 1));
  refused.values.push_back(Text("nunca"));
  EXPECT_THROW(ds.setData(refused), EVariantTypeCastError);
  EXPECT_FALSE(ds.Active());
  // Starts with a null on purpose: if "bien" had survived the failed opening, it could appear
  // here.
  ds.setData(TextPacket({nullptr, "después"}));
  EXPECT_EQ(TextsOf(ds), (std::vector<std::string>{"(null)", "después"}));

  std::vector<const char*> many(20000, "una fila de la lista de planes");
  ds.setData(TextPacket(many));
  const size_t open = ds.CacheBytes();
  ds.Close();
  // The rows' memory has to be released on Close(), not kept for the next opening; a tenth leaves
  // room for what the dataset itself needs.
  EXPECT_LT(ds.CacheBytes(), open / 10);
}

// A declared field finds its column by name, letter case of a to z ignored, whatever the
// columns' order; a name that differs in any other letter, or in its length, does not.
struct NameCase {
  const char* label;
  // The field name is UTF-16 and the column name UTF-8, so a comparison has to decode the column
  // name and cannot go unit by byte.
  const char16_t* field;
  const char* column;  // UTF-8, as packets carry names
  bool binds;
};

// The fourth case guards the decoding: Ñ is the two bytes C3 91 in UTF-8, and a field named with
// the two characters 00C3 and 0091 would match it if bytes were compared with units.
const NameCase kNameCases[] = {
    {"same name", u"NOM_EMPL", "NOM_EMPL", true},
    {"other letter case", u"nom_empl", "NOM_EMPL", true},
    {"other letter case after the same start", u"NOM_empl", "NOM_EMPL", true},
    {"UTF-16 units that are the column's UTF-8 bytes", u"\u00C3\u0091O", "\u00D1O", false},
    {"name outside ASCII", u"A\u00D1O_PLAN", "A\u00D1O_PLAN", true},
    {"ASCII case of a name outside ASCII", u"a\u00D1o_plan", "A\u00D1O_PLAN", true},
    {"accented letters keep their case", u"A\u00F1O_PLAN", "A\u00D1O_PLAN", false},
    {"last letter differs", u"NOM_EMPR", "NOM_EMPL", false},
    {"column name longer", u"NOM_EMP", "NOM_EMPL", false},
    {"column name shorter", u"NOM_EMPLE", "NOM_EMPL", false},
    {"one letter outside ASCII in the column", u"ANO_PLAN", "A\u00D1O_PLAN", false},
};

TEST(ClientDataSetFillTest, DeclaredFieldsFindTheirColumnByName) {
  for (const NameCase& c : kNameCases) {
    TComponent module(nullptr);
    TClientDataSet ds(&module);
    auto* field = new TField(&module, TFieldType::ftString, 10);
    field->setFieldName(c.field);
    field->setDataSet(&ds);
    DataPacket p;
    // Another column comes first, so a field bound by position would read "otro" instead of
    // "valor".
    p.fields = {{"OTRO", TFieldType::ftString, 10, false},
                {c.column, TFieldType::ftString, 10, false}};
    p.values = {Text("otro"), Text("valor")};
    if (c.binds) {
      ds.setData(p);
      EXPECT_EQ(field->AsString().toUtf8(), "valor") << c.label;
    } else {
      // A name that matches no column shows as a refused opening, not as an empty field.
      EXPECT_THROW(ds.setData(p), EDatabaseError) << c.label;
    }
  }
}

// Text columns of these names, each valued by its name.
DataPacket NamedTextColumns(const std::vector<const char*>& columns) {
  DataPacket p;
  for (const char* name : columns) {
    p.fields.push_back({name, TFieldType::ftString, 5, false});
    // Each value is its column's name, so a field that reads a wrong column gives that column
    // away.
    p.values.push_back(Text(name));
  }
  return p;
}

// A dataset opened again binds its declared fields as the fields and the columns are then,
// whatever it bound at the last opening.
TEST(ClientDataSetFillTest, OpenedAgainEachFieldReadsItsColumnAfterAnyChange) {
  struct Case {
    const char* label;
    std::vector<const char*> columns;  // of the second opening, valued by their names
    // Runs between the two openings, while the dataset is closed, and may alter fields, handlers
    // or the dataset itself.
    std::function<void(TComponent& module, TClientDataSet& ds, TField& a)> change;
    std::vector<std::pair<const char16_t*, const char*>> reads;  // field, value
  };
  auto nothing = [](TComponent&, TClientDataSet&, TField&) {};
  const std::vector<Case> cases = {
      {"nothing changed", {"A", "B", "C"}, nothing, {{u"A", "A"}, {u"B", "B"}}},
      {"columns in another order", {"C", "B", "A"}, nothing, {{u"A", "A"}, {u"B", "B"}}},
      {"a field renamed",
       {"A", "B", "C"},
       [](TComponent&, TClientDataSet&, TField& a) { a.setFieldName(u"C"); },
       {{u"C", "C"}, {u"B", "B"}}},
      {"a field added",
       {"A", "B", "C"},
       [](TComponent& module, TClientDataSet& ds, TField&) {
         auto* c = new TField(&module, TFieldType::ftString, 5);
         c->setFieldName(u"C");
         c->setDataSet(&ds);
       },
       {{u"A", "A"}, {u"B", "B"}, {u"C", "C"}}},
      {"a field taken out",
       {"A", "B", "C"},
       [](TComponent&, TClientDataSet&, TField& a) { a.setDataSet(nullptr); },
       {{u"B", "B"}}},
      {"a field made calculated",
       {"A", "B", "C"},
       [](TComponent&, TClientDataSet& ds, TField& a) {
         // A calculated field needs no column. It must stop reading column A, to which it was
         // bound at the first opening, and take its value from the handler.
         a.setFieldKind(TFieldKind::fkCalculated);
         ds.OnCalcFields = [](TDataSet& d) { d.FieldByName("A")->setAsString(u"calc"); };
       },
       {{u"A", "calc"}, {u"B", "B"}}},
      {"an opening refused for a missing column between",
       {"A", "B", "C"},
       [](TComponent&, TClientDataSet& ds, TField&) {
         // Column B is absent, so this opening fails. In this packet A is the second column but in
         // the next one it is the first, so a binding kept from the failed try would read "B".
         EXPECT_THROW(ds.setData(NamedTextColumns({"C", "A"})), EDatabaseError);
       },
       {{u"A", "A"}, {u"B", "B"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TComponent module(nullptr);
    TClientDataSet ds(&module);
    TField* a = nullptr;
    for (const char16_t* name : {u"A", u"B"}) {
      auto* f = new TField(&module, TFieldType::ftString, 5);
      f->setFieldName(name);
      f->setDataSet(&ds);
      // Keeps the first field, A, which is the one the changes work on.
      if (!a) a = f;
    }
    ds.setData(NamedTextColumns({"A", "B", "C"}));
    ds.Close();
    c.change(module, ds, *a);
    ds.setData(NamedTextColumns(c.columns));
    for (const auto& [field, value] : c.reads)
      EXPECT_EQ(ds.FieldByName(UnicodeString(field))->AsString().toUtf8(), value)
          << UnicodeString(field).toUtf8();
    // The count catches a field that should have gone, such as the one taken out, which the reads
    // by name would not notice.
    EXPECT_EQ(ds.FieldCount(), static_cast<int>(c.reads.size()));
  }
}

// Each kind of field keeps its value through the cache, a null between values included.
TEST(ClientDataSetFillTest, EveryKindOfFieldReadsBackWhatFilledIt) {
  struct Column {
    const char* name;
    TFieldType type;
    Variant value;
  };
  // The whole numbers are the lowest of their types, and BYTES holds a zero byte, so its length is
  // given explicitly; otherwise the text would end before it.
  const Column columns[] = {
      {"SMALL", TFieldType::ftSmallint, Variant(int16_t(-32768))},
      {"WHOLE", TFieldType::ftInteger, Variant(INT32_MIN)},
      {"REAL", TFieldType::ftFloat, Variant(-2.5)},
      {"WHEN", TFieldType::ftDateTime, Variant::fromDateTime(45000.75)},
      {"FLAG", TFieldType::ftBoolean, Variant(true)},
      {"NAME", TFieldType::ftString, Text("Ñandú")},
      {"CODE", TFieldType::ftFixedChar, Text("C")},
      {"BYTES", TFieldType::ftBlob, Variant(AnsiString(std::string("\0\xFF", 2)))},
      {"ANY", TFieldType::ftUnknown, Variant(int32_t(7))},
  };
  DataPacket p;
  for (const Column& c : columns) p.fields.push_back({c.name, c.type, 10, false});
  // The middle row is all nulls, so the third row shows that a null does not shift or spoil the
  // values after it.
  for (int row = 0; row < 3; ++row)
    for (const Column& c : columns) p.values.push_back(row == 1 ? Variant::Null() : c.value);
  TClientDataSet ds(nullptr);
  ds.setData(p);
  for (int row = 0; row < 3; ++row, ds.Next())
    for (const Column& c : columns) {
      SCOPED_TRACE(std::string(c.name) + " of row " + std::to_string(row));
      const Variant read = ds.FieldByName(UnicodeString::fromUtf8(c.name))->Value();
      if (row == 1) {
        EXPECT_TRUE(read.isNull());
        continue;
      }
      // The type is checked apart from the value, so that a number coming back as another kind of
      // number is noticed.
      EXPECT_EQ(read.type(), c.value.type());
      EXPECT_TRUE(read == c.value) << ::testing::PrintToString(read);
    }
}

TEST(ClientDataSetFillTest, OpenAsksForTheDataAndRefreshAsksAgain) {
  TClientDataSet ds(nullptr);
  // Without a handler and without a packet there is nothing to open, and Open() raises instead of
  // showing an empty dataset.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.Open(); }),
            "Falta el proveedor de datos o el paquete de datos");
  int requests = 0;
  ds.setCommandText(u"SELECT * FROM EMPL");
  ds.OnDataRequest = [&](TClientDataSet& d) {
    ++requests;
    EXPECT_EQ(d.CommandText().toUtf8(), "SELECT * FROM EMPL");
    DataPacket p = EmployeePacket();
    // The second answer keeps 6 values: two records of three columns.
    if (requests > 1) p.values.resize(6);
    return p;
  };
  ds.Open();
  ds.Last();
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.Refresh();
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(ds.RecordCount(), 2);
  // The cursor stood on record 3, which is gone after the refresh, so it ends on the last one
  // left.
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString().toUtf8(), "Beto");
}

TEST(ClientDataSetNavigationTest, BofEofAndMoveBy) {
  TClientDataSet ds(nullptr);
  ds.setData(EmployeePacket());
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  // MoveBy() returns the steps really made: from record 1 of 3 only 2 of the 5 are possible.
  // Running into the end sets Eof, and a step back clears it.
  EXPECT_EQ(ds.MoveBy(5), 2);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.MoveBy(-1), -1);
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.MoveBy(-5), -1);
  EXPECT_TRUE(ds.Bof());
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_FALSE(ds.Bof());
  ds.setRecNo(2);
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 2);
  // A number past the end is cut to the last record, so 10 gives 3.
  ds.setRecNo(10);
  EXPECT_EQ(ds.RecNo(), 3);

  // With no records Bof and Eof are both true and RecNo is 0, so a loop until Eof does not run.
  // Reading a field gives null and does not raise.
  TClientDataSet none(nullptr);
  none.FieldDefs().Add(u"ID", TFieldType::ftInteger);
  none.CreateDataSet();
  EXPECT_TRUE(none.Bof());
  EXPECT_TRUE(none.Eof());
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.RecNo(), 0);
  EXPECT_TRUE(none.FieldByName("ID")->IsNull());
}

struct LocateCase {
  const char* name;
  const char* field;
  Variant key;
  TLocateOptions options;
  int recNo;  // 0: not found
};

class LocateTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateTest, FindsTheFirstMatchOrStays) {
  const LocateCase& c = GetParam();
  TClientDataSet ds(nullptr);
  DataPacket p = EmployeePacket();
  // A fourth record with an accented capital, so that ignoring letter case is also tested outside
  // ASCII.
  p.values.insert(p.values.end(), {Variant(int32_t(4)), Text("ÁNGELA"), Variant(50.0)});
  ds.setData(p);
  // Starting on record 2 shows both rules: a match on record 1 is found although it lies behind
  // the cursor, and a failed search must leave RecNo at 2.
  ds.setRecNo(2);
  EXPECT_EQ(ds.Locate(c.field, c.key, c.options), c.recNo != 0);
  EXPECT_EQ(ds.RecNo(), c.recNo ? c.recNo : 2);
}

// Keys are converted to the column's kind: 3.0 finds ID 3 and the text "4" finds ID 4. A null key
// matches the null salary of record 3. The prefix "an" finds Ana only with both options together,
// since the partial key alone still respects letter case.
INSTANTIATE_TEST_SUITE_P(
    Keys, LocateTest,
    ::testing::Values(LocateCase{"Exact", "NAME", Text("Carla"), 0, 3},
                      LocateCase{"LetterCaseCounts", "NAME", Text("carla"), 0, 0},
                      LocateCase{"LetterCaseIgnored", "NAME", Text("carla"), loCaseInsensitive, 3},
                      LocateCase{"PrefixNeedsPartialKey", "NAME", Text("Car"), 0, 0},
                      LocateCase{"PrefixWithPartialKey", "NAME", Text("Car"), loPartialKey, 3},
                      LocateCase{"PartialKeyCaseCounts", "NAME", Text("an"), loPartialKey, 0},
                      LocateCase{"PartialKeyCaseIgnored", "NAME", Text("an"),
                                 loPartialKey | loCaseInsensitive, 1},
                      LocateCase{"AccentedPrefixCaseIgnored", "NAME", Text("ánge"),
                                 loPartialKey | loCaseInsensitive, 4},
                      LocateCase{"WideText", "NAME", Variant(u"Ana"), 0, 1},
                      LocateCase{"IntegerKey", "ID", Variant(int32_t(3)), 0, 3},
                      LocateCase{"RealKeyOnIntegers", "ID", Variant(3.0), 0, 3},
                      LocateCase{"TextKeyOnIntegers", "ID", Variant(u"4"), 0, 4},
                      LocateCase{"NullKey", "SALARY", Variant::Null(), 0, 3},
                      LocateCase{"IntegerKeyOnReals", "SALARY", Variant(int32_t(200)), 0, 2},
                      LocateCase{"NoSuchId", "ID", Variant(int32_t(99)), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClientDataSetLocateTest, UnknownFieldAndBadKeyRaise) {
  TClientDataSet ds(nullptr);
  ds.setData(EmployeePacket());
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.Locate("NOPE", Variant(int32_t(1))); }),
            "Campo 'NOPE' no encontrado");
  // A key that cannot be converted raises; it does not count as merely not found.
  EXPECT_THROW(ds.Locate("ID", Variant(u"x")), EVariantTypeCastError);
}

// A resolver that refuses: nothing the user typed is lost.
class ResolverFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.setData(EmployeePacket());
    ds.OnResolve = [this](TClientDataSet&, const ChangeRecord& change) {
      // Recorded before the refusal, so the list holds refused attempts as well as accepted ones.
      seen.push_back(change);
      if (refuse) throw EDatabaseError(u"Registro cambiado por otro usuario", "row version");
    };
  }
  TClientDataSet ds{nullptr};
  std::vector<ChangeRecord> seen;
  bool refuse = true;
};

TEST_F(ResolverFailureTest, FailedInsertKeepsTheEntriesAndPostsLater) {
  ds.Append();
  ds.FieldByName("ID")->setAsInteger(4);
  ds.FieldByName("NAME")->setAsString("Dora");
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.Post(); }), "Registro cambiado por otro usuario");
  EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
  EXPECT_EQ(ds.FieldByName("NAME")->AsString().toUtf8(), "Dora");
  // The refused insert is not part of the dataset yet: it adds neither to the record count nor to
  // the change log.
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.ChangeCount(), 0);
  refuse = false;
  // Nothing is typed again: the second Post() sends the entries that the first one left in place.
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 4);
  EXPECT_EQ(ds.RecNo(), 4);
  // One entry for the refused attempt and one for the accepted one. An insert carries no old
  // values.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].kind, ChangeKind::Insert);
  EXPECT_EQ(seen[1].newValues[1], Text("Dora"));
  EXPECT_TRUE(seen[1].oldValues.empty());
}

TEST_F(ResolverFailureTest, FailedEditKeepsTheEntriesAndTheCache) {
  ds.Edit();
  ds.FieldByName("SALARY")->setAsFloat(150);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.Post(); }), "Registro cambiado por otro usuario");
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(ds.FieldByName("SALARY")->AsFloat(), 150);
  ds.Cancel();
  // The edit never reached the cache, so cancelling brings back 100 and not the refused 150.
  EXPECT_EQ(ds.FieldByName("SALARY")->AsFloat(), 100);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, ChangeKind::Modify);
  // Old and new values are indexed like the packet's columns, so 2 is SALARY in the values and in
  // the field list.
  EXPECT_EQ(seen[0].oldValues[2], Variant(100.0));
  EXPECT_EQ(seen[0].newValues[2], Variant(150.0));
  EXPECT_EQ(seen[0].fields[2].name, "SALARY");
}

TEST_F(ResolverFailureTest, FailedDeleteKeepsTheRecord) {
  ds.setRecNo(3);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.Delete(); }), "Registro cambiado por otro usuario");
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.RecNo(), 3);
  refuse = false;
  ds.Delete();
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.ChangeLog().back().kind, ChangeKind::Delete);
  EXPECT_EQ(ds.ChangeLog().back().oldValues[1], Text("Carla"));
  // Two records of three columns are left, so the deleted values are really out of the data and
  // not just hidden.
  EXPECT_EQ(ds.Data().values.size(), 6u);
}

// Calculated fields: which records are calculated, and when.
class CalculatedFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.OnCalcFields = [this](TDataSet& d) {
      EXPECT_EQ(d.State(), TDataSetState::dsCalcFields);
      // The calculated field is emptied before each calculation, so a handler that sets nothing
      // leaves null and not the text of another row.
      EXPECT_TRUE(d.FieldByName("UPPER")->IsNull());
      calculated.push_back(d.FieldByName("ID")->AsInteger());
      d.FieldByName("UPPER")->setAsString(d.FieldByName("NAME")->AsString() + u"!");
    };
    ds.setData(packet());
    // Opening has already calculated the first record. Clearing the list makes the tests count
    // from there, with record 1 current and up to date.
    calculated.clear();
  }
  DataPacket packet() {
    DataPacket p = EmployeePacket();
    // Adds records 4 to 10, so that the ID equals the record number and the list of IDs reads as a
    // list of rows.
    for (int i = 4; i <= 10; ++i)
      p.values.insert(p.values.end(), {Variant(int32_t(i)), Text("X"), Variant::Null()});
    return p;
  }
  TComponent module{nullptr};
  TClientDataSet ds{&module};
  // This initializer runs while the fixture is constructed and uses module and ds, so both have to
  // be declared before it. The fields must exist before SetUp() opens the dataset.
  TField* upper = [this] {
    // Persistent fields: the three columns and one calculated field.
    for (auto [name, type, size] : {std::tuple{u"ID", TFieldType::ftInteger, 0},
                                    std::tuple{u"NAME", TFieldType::ftString, 10}}) {
      auto* f = new TField(&module, type, size);
      f->setFieldName(name);
      f->setDataSet(&ds);
    }
    auto* f = new TField(&module, TFieldType::ftString, 12);
    f->setFieldName(u"UPPER");
    f->setFieldKind(TFieldKind::fkCalculated);
    f->setDataSet(&ds);
    return f;
  }();
  std::vector<int> calculated;
};

TEST_F(CalculatedFieldsTest, CurrentRecordIsCalculatedWhenScrolledTo) {
  ds.setData(packet());
  EXPECT_EQ(calculated, std::vector<int>{1});
  EXPECT_EQ(upper->AsString().toUtf8(), "Ana!");
  ds.Next();
  ds.Next();
  ds.First();
  ds.First();  // no move, no calculation
  // Opening gives 1, the two Next() calls 2 and 3, and the first First() gives 1 again: scrolling
  // back calculates anew, but staying on the record does not.
  EXPECT_EQ(calculated, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(CalculatedFieldsTest, OnlyTheWindowRowsAreCalculated) {
  // The arguments are the first row and the number of rows, so 2 and 3 mean rows 2, 3 and 4.
  ds.CalcRowWindow(2, 3);
  EXPECT_EQ(calculated, (std::vector<int>{2, 3, 4}));
  {
    // For the life of this object all fields, plain ones included, read row 3 from what the window
    // calculated.
    TDataSet::DisplayRow row(ds, 3);
    EXPECT_EQ(upper->AsString().toUtf8(), "Carla!");
    EXPECT_EQ(ds.FieldByName("NAME")->AsString().toUtf8(), "Carla");
  }
  {
    TDataSet::DisplayRow row(ds, 1);  // the current record reads as itself
    EXPECT_EQ(upper->AsString().toUtf8(), "Ana!");
  }
  EXPECT_EQ(calculated, (std::vector<int>{2, 3, 4}));
  {
    TDataSet::DisplayRow row(ds, 9);  // outside the window: calculated once when shown
    // Showing the same row inside itself uses the stored result, so 9 appears once in the list.
    TDataSet::DisplayRow again(ds, 9);
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 9);
  }
  EXPECT_EQ(calculated, (std::vector<int>{2, 3, 4, 9}));
  // When the last DisplayRow ends, the fields read the current record again; its position never
  // changed.
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 1);
}

TEST_F(CalculatedFieldsTest, AfterOtherRowsAreCalculatedTheCurrentRecordReadsAsItself) {
  std::vector<int> seen;
  ds.AfterRowsCalculated = [&](TDataSet& d) { seen.push_back(d.FieldByName("ID")->AsInteger()); };
  ds.CalcRowWindow(1, 3);  // rows 2 and 3 besides the current one
  ds.CalcRowWindow(1, 1);  // the current record alone: nothing else calculated
  { TDataSet::DisplayRow row(ds, 9); }
  { TDataSet::DisplayRow again(ds, 9); }  // already calculated
  // The event came after rows 2 and 3 and after row 9, both times reading record 1. The other two
  // calls calculated nothing and raised no event.
  EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}

TEST_F(CalculatedFieldsTest, DataChangesWhileEditingRecalculate) {
  ds.Edit();
  ds.FieldByName("NAME")->setAsString("Eva");
  EXPECT_EQ(upper->AsString().toUtf8(), "Eva!");
  upper->setAsString("a mano");  // a rule may write calculated fields while editing
  EXPECT_EQ(upper->AsString().toUtf8(), "a mano");
  ds.Cancel();
  EXPECT_EQ(upper->AsString().toUtf8(), "Ana!");
  // One calculation for the assignment to NAME and one for Cancel(). Writing the calculated field
  // itself starts none, or "a mano" would have been overwritten at once.
  EXPECT_EQ(calculated, (std::vector<int>{1, 1}));
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { upper->setAsString("x"); }),
            "El conjunto de datos no está en modo de edición o inserción");
}

TEST_F(CalculatedFieldsTest, CalculationErrorReachesTheCallerAndRestoresTheState) {
  // Replaced only now, because SetUp() opens the dataset and would fail with this handler.
  ds.OnCalcFields = [](TDataSet&) { throw EDatabaseError(u"Conexión perdida"); };
  ds.Edit();
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.FieldByName("NAME")->setAsString("Eva"); }),
            "Conexión perdida");
  // During the calculation the state is dsCalcFields. It must go back to dsEdit even when the
  // handler throws, or the record could be neither corrected nor cancelled.
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  // The value is stored before the calculation starts, so the error reports the calculation and
  // does not undo the entry.
  EXPECT_EQ(ds.FieldByName("NAME")->AsString().toUtf8(), "Eva");
}

// A look-up field follows the look-up dataset's rows as they stand.
TEST(LookupFieldTest, FollowsTheLookupDatasetContents) {
  TComponent module(nullptr);
  // Held by a pointer so that the test can destroy it before the field that refers to it.
  auto companies = std::make_unique<TClientDataSet>(&module);
  DataPacket c;
  c.fields = {{"COD_EMPR", TFieldType::ftSmallint, 0, true},
              {"INI_EMPR", TFieldType::ftString, 20, false}};
  c.values = {Variant(int16_t(1)), Text("Acme Colombia S.A."), Variant(int16_t(2)), Text("Beta")};
  companies->setData(c);

  TClientDataSet plans(&module);
  auto* code = new TField(&module, TFieldType::ftSmallint);
  code->setFieldName(u"COD_EMPR");
  code->setDataSet(&plans);
  auto* name = new TField(&module, TFieldType::ftString, 10);
  name->setFieldName(u"DtfNmbEmpresa");
  name->setFieldKind(TFieldKind::fkLookup);
  // For each plan the field takes COD_EMPR, finds the company record with the same COD_EMPR and
  // shows its INI_EMPR.
  name->setKeyFields(u"COD_EMPR");
  name->setLookupDataSet(companies.get());
  name->setLookupKeyFields(u"COD_EMPR");
  name->setLookupResultField(u"INI_EMPR");
  name->setDataSet(&plans);
  DataPacket p;
  p.fields = {{"COD_EMPR", TFieldType::ftSmallint, 0, false}};
  // Two known companies, one that does not exist and a null key.
  p.values = {Variant(int16_t(1)), Variant(int16_t(2)), Variant(int16_t(7)), Variant::Null()};
  plans.setData(p);

  EXPECT_EQ(name->AsString().toUtf8(), "Acme Colom");  // cut to the field's width
  plans.Next();
  EXPECT_EQ(name->AsString().toUtf8(), "Beta");
  companies->setRecNo(2);
  companies->Edit();
  companies->FieldByName("INI_EMPR")->setAsString("Beta Ltda");
  companies->Post();
  // The plan cursor has not moved, so the changed name shows that the value is looked up when read
  // and not kept from the last scroll.
  EXPECT_EQ(name->AsString().toUtf8(), "Beta Ltda");
  plans.Next();
  EXPECT_TRUE(name->IsNull());  // no company 7
  plans.Next();
  EXPECT_TRUE(name->IsNull());  // null key
  plans.Edit();
  // Being in edit does not help: a look-up field has no value of its own to write.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { name->setAsString("x"); }),
            "El campo 'DtfNmbEmpresa' no se puede modificar");
  plans.Cancel();
  plans.First();
  companies.reset();
  // Destroying the look-up dataset clears the field's reference to it, so a later read gives null
  // and does not touch a destroyed object.
  EXPECT_EQ(name->LookupDataSet(), nullptr);
  EXPECT_TRUE(name->IsNull());
}

TEST(ParamsTest, ByNameAndPositionKeepingTheAssignedType) {
  TClientDataSet ds(nullptr);
  ds.Params().CreateParam(TFieldType::ftSmallint, u"PSMCOD_EMPR");
  ds.Params().CreateParam(TFieldType::ftFloat, u"PFLCOD_EMPL");
  ds.Params().CreateParam(TFieldType::ftString, u"PSTNRO_CONT");
  ds.ParamByName("psmcod_empr")->setValue(Variant(int32_t(3)));
  // The value keeps the type it was given, Integer, although the parameter is declared ftSmallint;
  // the declared type does not change either.
  EXPECT_EQ(ds.Params()[0]->Value().type(), VarType::Integer);
  EXPECT_EQ(ds.Params()[0]->DataType(), TFieldType::ftSmallint);
  ds.Params()[1]->setValue(Variant(0.0));
  ds.ParamByName(u"PSTNRO_CONT")->setAsString("C-1");
  EXPECT_EQ(ds.ParamByName("PSTNRO_CONT")->AsString().toUtf8(), "C-1");
  EXPECT_EQ(ds.Params()[0]->ParamType(), TParamType::ptInput);
  EXPECT_TRUE(TParam(u"X", TFieldType::ftInteger).IsNull());
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.ParamByName("CODEMPR"); }),
            "Parámetro 'CODEMPR' no encontrado");
  EXPECT_EQ(MessageOf<EListError>([&] { ds.Params()[3]; }), "Índice de lista fuera de límites (3)");
}

}  // namespace

namespace {

TEST(ClientDataSetReadTest, BrowsedReadsMatchTheStoredValues) {
  // Gives the decimal comma that the text "2,5" below expects.
  ColombianSettings settings;
  TClientDataSet ds(nullptr);
  ds.setData(EmployeePacket());
  TField* salary = ds.FieldByName("SALARY");
  TField* name = ds.FieldByName("NAME");
  EXPECT_EQ(salary->AsFloat(), 100.0);
  EXPECT_EQ(salary->AsInteger(), 100);
  EXPECT_EQ(ds.FieldByName("ID")->AsFloat(), 1.0);
  ds.Last();
  // A null salary reads as 0 as a number and as an empty text, so only IsNull() tells it from a
  // real zero.
  EXPECT_EQ(salary->AsFloat(), 0.0);
  EXPECT_EQ(salary->AsString().toUtf8(), "");
  ds.Edit();
  name->setAsString("Ñusta");
  salary->setAsFloat(2.5);
  ds.Post();
  EXPECT_EQ(name->AsString().toUtf8(), "Ñusta");
  EXPECT_EQ(salary->AsString().toUtf8(), "2,5");
  ds.Close();
  // Closing removes the default fields, so the list is empty and the pointers salary and name must
  // not be used from here on.
  EXPECT_EQ(MessageOf<EListError>([&] { (void)ds.Fields(0); }),
            "Índice de lista fuera de límites (0)");
}

// A browsed record is read straight from the cache; an edited one from its edit copy.
// Both must give the same numbers.
struct BrowsedNumberCase {
  const char* name;
  TFieldType type;
  Variant stored;
  int32_t asInteger;
  double asFloat;
  // GoogleTest finds this by its name and prints the case's name when a check fails.
  friend void PrintTo(const BrowsedNumberCase& c, std::ostream* os) { *os << c.name; }
};

class BrowsedNumberTest : public ::testing::TestWithParam<BrowsedNumberCase> {};

TEST_P(BrowsedNumberTest, ReadsLikeTheEditedRecord) {
  const BrowsedNumberCase& c = GetParam();
  OneValue one(c.type, c.stored);
  // The checks are passed as one block, so that the browsed and the edited record are held to the
  // same expectations.
  one.browsingThenEditing([&] {
    EXPECT_EQ(one.field->AsInteger(), c.asInteger);
    EXPECT_EQ(one.field->AsFloat(), c.asFloat);
    EXPECT_EQ(one.field->Value(), c.stored);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Values, BrowsedNumberTest,
    ::testing::Values(
        BrowsedNumberCase{"NegativeInteger", TFieldType::ftInteger, Variant(int32_t(-7)), -7, -7.0},
        BrowsedNumberCase{"LowestInteger", TFieldType::ftInteger, Variant(INT32_MIN), INT32_MIN,
                          double(INT32_MIN)},
        BrowsedNumberCase{"NegativeSmallint", TFieldType::ftSmallint, Variant(int16_t(-32768)),
                          -32768, -32768.0},
        BrowsedNumberCase{"FloatRoundsUp", TFieldType::ftFloat, Variant(2.7), 3, 2.7},
        BrowsedNumberCase{"FloatRoundsHalfToEven", TFieldType::ftFloat, Variant(2.5), 2, 2.5},
        BrowsedNumberCase{"NegativeFloatRounds", TFieldType::ftFloat, Variant(-2.7), -3, -2.7},
        BrowsedNumberCase{"DateTimeRounds", TFieldType::ftDateTime, Variant::fromDateTime(45000.75),
                          45001, 45000.75}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
