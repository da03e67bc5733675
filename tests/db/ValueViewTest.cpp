/*
 * Checks that a ValueView shows the same kind, null state and content as the Variant it stands
 * for. One parameterised test stores a value in a single field and compares the view in the states
 * that the helper OneValue runs it through. A second test builds a small data set by hand, where
 * the values come from a calculation, a look-up or a row other than the current one. Both hand
 * their views to ExpectViewOf, which picks the accessor by the kind of the expected value.
 */
#include "platform/db/ValueView.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "tests/db/DbTestSupport.h"
#include "tests/support/ErrorMessage.h"

namespace {

// What a view must show of a value: its kind, the value through the accessor of that
// kind, and the same variant back.
void ExpectViewOf(const ValueView& view, const Variant& value) {
  EXPECT_EQ(view.type(), value.type());
  EXPECT_EQ(view.isNull(), value.isEmptyOrNull());
  EXPECT_EQ(view.toVariant(), value);
  // Compared apart from the value, so that the test does not depend on whether Variant equality
  // tells a SmallInt 2 from an Integer 2.
  EXPECT_EQ(view.toVariant().type(), value.type());
  // Double and Date share asDouble. Kinds without a case, Null among them, are covered by the four
  // checks above alone.
  switch (value.type()) {
    case VarType::SmallInt:
      EXPECT_EQ(view.asSmallInt(), value.toSmallInt());
      break;
    case VarType::Integer:
      EXPECT_EQ(view.asInteger(), value.toInt());
      break;
    case VarType::Double:
    case VarType::Date:
      EXPECT_EQ(view.asDouble(), value.toDouble());
      break;
    case VarType::Boolean:
      EXPECT_EQ(view.asBoolean(), value.toBool());
      break;
    case VarType::AnsiText:
      EXPECT_EQ(view.bytes(), value.toAnsi().bytes());
      break;
    default:
      break;
  }
}

struct ViewCase {
  const char* name;
  TFieldType type;
  Variant stored;
  // gtest finds this by argument-dependent lookup and prints the case's name in a failure instead
  // of the raw bytes of the struct.
  friend void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }
};

class FieldViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FieldViewTest, ShowsTheStoredValueBrowsingAndEditing) {
  const ViewCase& c = GetParam();
  OneValue one(c.type, c.stored);
  one.browsingThenEditing([&] {
    EXPECT_EQ(one.field->Value().type(), c.stored.type());
    ExpectViewOf(one.field->valueView(), c.stored);
  });
}

// The blob is built with an explicit length of 2, because its first byte is zero and a plain C
// string would end there.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldViewTest,
    ::testing::Values(ViewCase{"Text", TFieldType::ftString, Text("Peña")},
                      ViewCase{"EmptyText", TFieldType::ftString, Text("")},
                      ViewCase{"FixedText", TFieldType::ftFixedChar, Text("A")},
                      ViewCase{"Blob", TFieldType::ftBlob,
                               Variant(AnsiString(std::string("\0\xff", 2)))},
                      ViewCase{"NegativeSmallint", TFieldType::ftSmallint, Variant(int16_t(-2))},
                      ViewCase{"NegativeInteger", TFieldType::ftInteger, Variant(int32_t(-70000))},
                      ViewCase{"Float", TFieldType::ftFloat, Variant(-2.5)},
                      ViewCase{"DateTime", TFieldType::ftDateTime, Variant::fromDateTime(45000.75)},
                      ViewCase{"True", TFieldType::ftBoolean, Variant(true)},
                      ViewCase{"False", TFieldType::ftBoolean, Variant(false)},
                      ViewCase{"Null", TFieldType::ftInteger, Variant::Null()},
                      ViewCase{"UnknownTypeText", TFieldType::ftUnknown, Text("libre")},
                      ViewCase{"UnknownTypeWideText", TFieldType::ftUnknown, Variant(u"ancho")}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields whose value is no stored column: calculated and look-up fields, and rows a grid
// shows besides the current one.
TEST(FieldViewSourcesTest, CalculatedLookupAndDisplayedRowsShowWhatValueGives) {
  // Declared first, so it is destroyed after the two data sets that name it as their owner.
  TComponent module(nullptr);
  TClientDataSet names(&module);
  names.setData(EmployeePacket());

  TClientDataSet ds(&module);
  auto* id = new TField(&module, TFieldType::ftInteger);
  id->setFieldName(u"ID");
  id->setDataSet(&ds);
  auto* label = new TField(&module, TFieldType::ftString, 20);
  label->setFieldName(u"LABEL");
  label->setFieldKind(TFieldKind::fkCalculated);
  label->setDataSet(&ds);
  auto* name = new TField(&module, TFieldType::ftString, 10);
  name->setFieldName(u"NAME");
  name->setFieldKind(TFieldKind::fkLookup);
  name->setKeyFields(u"ID");
  name->setLookupDataSet(&names);
  name->setLookupKeyFields(u"ID");
  name->setLookupResultField(u"NAME");
  name->setDataSet(&ds);
  ds.OnCalcFields = [](TDataSet& d) {
    d.FieldByName("LABEL")->setAsString(u"N." + d.FieldByName("ID")->AsString());
  };
  // The packet has an ID column only, so LABEL and NAME can get their values from nowhere but
  // OnCalcFields and the look-up.
  DataPacket p;
  p.fields = {{"ID", TFieldType::ftInteger, 0, false}};
  p.values = {Variant(int32_t(2)), Variant(int32_t(3)), Variant(int32_t(9))};
  ds.setData(p);

  ExpectViewOf(label->valueView(), Text("N.2"));
  ExpectViewOf(name->valueView(), Text("Beto"));
  {
    // Row 2 is the one with ID 3, so display rows count from 1. The three fields must follow it
    // while this object lives.
    TDataSet::DisplayRow row(ds, 2);
    ExpectViewOf(id->valueView(), Variant(int32_t(3)));
    ExpectViewOf(label->valueView(), Text("N.3"));
    ExpectViewOf(name->valueView(), Text("Carla"));
  }
  ds.Last();
  // The last row has ID 9, for which the look-up finds no employee, and the result is Null rather
  // than an empty text.
  ExpectViewOf(name->valueView(), Variant::Null());
  ds.Close();
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { (void)id->valueView(); }),
            "No se puede realizar esta operación en un conjunto de datos cerrado");
}

}  // namespace
