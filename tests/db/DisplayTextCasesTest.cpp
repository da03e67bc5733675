// A field's display text read three ways: browsing a stored row (read in the record cache
// without a variant), editing it (read from the edit copy) and through a calculated field
// (read from its slot). Each must give the expected text, the same as the general path
// (the value as a variant through FormatFloat, FormatDateTime or its text), and the same
// again when written into a reused string.

#include <gtest/gtest.h>

#include <string>

#include "platform/db/FormatFloat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StringUtils.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ProcessLocale.h"

namespace {

struct DisplayTextCase {
  const char* name;
  TFieldType type;
  Variant value;
  const char* displayFormat;
  const char* expected;
};

const DisplayTextCase kCases[] = {
    {"TextAsItIs", TFieldType::ftString, Text("Ana María"), "", "Ana María"},
    {"TextOfTheHighCodePage", TFieldType::ftString, Text("€ “x” Œ"), "", "€ “x” Œ"},
    {"TextIgnoresTheFormat", TFieldType::ftString, Text("7"), "000", "7"},
    {"TextNull", TFieldType::ftString, Variant::Null(), "", ""},
    {"FixedChar", TFieldType::ftFixedChar, Text("A"), "", "A"},
    {"Blob", TFieldType::ftBlob, Text("bytes"), "", "bytes"},
    {"Smallint", TFieldType::ftSmallint, Variant(int16_t(7)), "", "7"},
    {"SmallintLowest", TFieldType::ftSmallint, Variant(int16_t(-32768)), "", "-32768"},
    {"SmallintWithFormat", TFieldType::ftSmallint, Variant(int16_t(7)), "000", "007"},
    {"SmallintNullWithFormat", TFieldType::ftSmallint, Variant::Null(), "000", ""},
    {"Integer", TFieldType::ftInteger, Variant(int32_t(1500000)), "", "1500000"},
    {"IntegerNegative", TFieldType::ftInteger, Variant(int32_t(-2147483647 - 1)), "",
     "-2147483648"},
    {"IntegerNegativeWithGrouping", TFieldType::ftInteger, Variant(int32_t(-1234)), "#,##0",
     "-1.234"},
    {"IntegerNull", TFieldType::ftInteger, Variant::Null(), "", ""},
    {"Float", TFieldType::ftFloat, Variant(1500000.5), "", "1500000,5"},
    {"FloatNegative", TFieldType::ftFloat, Variant(-2.25), "", "-2,25"},
    {"FloatZero", TFieldType::ftFloat, Variant(0.0), "", "0"},
    {"FloatWithExponent", TFieldType::ftFloat, Variant(-1.5e20), "", "-1,5E20"},
    {"FloatMoney", TFieldType::ftFloat, Variant(1234567.5), "$###,##0.00", "$1.234.567,50"},
    {"FloatMoneyNegative", TFieldType::ftFloat, Variant(-1234.5), "$###,##0.00", "-$1.234,50"},
    {"FloatMoneyRoundsToZero", TFieldType::ftFloat, Variant(-0.001), "$###,##0.00", "$0,00"},
    {"FloatCode", TFieldType::ftFloat, Variant(4.0), "000", "004"},
    {"FloatNegativeSection", TFieldType::ftFloat, Variant(-5.0), "0;(0)", "(5)"},
    {"FloatZeroSection", TFieldType::ftFloat, Variant(0.0), "0;(0);'cero'", "cero"},
    {"FloatHalfUp", TFieldType::ftFloat, Variant(2.675), "0.00", "2,68"},
    {"FloatNullWithFormat", TFieldType::ftFloat, Variant::Null(), "$###,##0.00", ""},
    {"DateOnly", TFieldType::ftDateTime, Variant::fromDateTime(EncodeDate(2024, 3, 5)), "",
     "5/03/2024"},
    {"DateAndTime", TFieldType::ftDateTime,
     Variant::fromDateTime(EncodeDate(2024, 12, 1) + EncodeTime(14, 5, 9, 7)), "",
     "1/12/2024 14:05:09"},
    {"DateBeforeTheEpoch", TFieldType::ftDateTime,
     Variant::fromDateTime(EncodeDate(999, 7, 4) - EncodeTime(9, 30, 0, 0)), "",
     "4/07/0999 09:30:00"},
    {"DateWithFormat", TFieldType::ftDateTime,
     Variant::fromDateTime(EncodeDate(2024, 12, 1) + EncodeTime(14, 5, 9, 7)),
     "yyyy-mm-dd hh:nn \"h\"", "2024-12-01 14:05 h"},
    {"DateNull", TFieldType::ftDateTime, Variant::Null(), "dd/mm/yyyy", ""},
    {"Boolean", TFieldType::ftBoolean, Variant(true), "", "True"},
    {"BooleanIgnoresTheFormat", TFieldType::ftBoolean, Variant(false), "000", "False"},
};

bool isTextType(TFieldType type) {
  return type == TFieldType::ftString || type == TFieldType::ftFixedChar ||
         type == TFieldType::ftBlob;
}

// The display text from the field's value as a variant, the path every value can take.
std::string generalDisplayText(const TField& field) {
  const Variant v = field.Value();
  if (v.isEmptyOrNull()) return "";
  const UnicodeString& format = field.DisplayFormat();
  if (format.isEmpty() || isTextType(field.DataType()) || field.DataType() == TFieldType::ftBoolean)
    return v.toString().toUtf8();
  if (field.DataType() == TFieldType::ftDateTime)
    return FormatDateTime(format, v.toDateTime()).toUtf8();
  return FormatFloat(format, v.toDouble()).toUtf8();
}

class DisplayTextCases : public testing::TestWithParam<DisplayTextCase> {
 protected:
  // The field's display text: as a new string, as the general path gives it, and written
  // twice into one string that held a longer text (so that the block is reused).
  void expectText(const TField& field, const char* where) {
    const DisplayTextCase& c = GetParam();
    EXPECT_EQ(field.DisplayText().toUtf8(), c.expected) << where;
    EXPECT_EQ(generalDisplayText(field), c.expected) << where << ", general path";
    UnicodeString reused(u"a text longer than any case gives, left from another field");
    for (int pass = 0; pass < 2; ++pass) {
      field.DisplayText(reused);
      EXPECT_EQ(reused.toUtf8(), c.expected) << where << ", reused string, pass " << pass;
    }
  }

  const ColombianProcessLocale clerks_;
  const ColombianSettings colombian_;
};

TEST_P(DisplayTextCases, BrowsingAndEditingAStoredRow) {
  const DisplayTextCase& c = GetParam();
  OneValue one(c.type, c.value);
  one.field->setDisplayFormat(UnicodeString::fromUtf8(c.displayFormat));
  bool editing = false;
  one.browsingThenEditing([&] {
    expectText(*one.field, editing ? "editing" : "browsing");
    editing = true;
  });
}

TEST_P(DisplayTextCases, CalculatedField) {
  const DisplayTextCase& c = GetParam();
  TClientDataSet ds(nullptr);
  TField data(nullptr, c.type);
  data.setFieldName(u"F");
  data.setDataSet(&ds);
  TField calculated(nullptr, c.type);
  calculated.setFieldName(u"C");
  calculated.setFieldKind(TFieldKind::fkCalculated);
  calculated.setDisplayFormat(UnicodeString::fromUtf8(c.displayFormat));
  calculated.setDataSet(&ds);
  ds.OnCalcFields = [&](TDataSet&) { calculated.setValue(data.Value()); };
  DataPacket p;
  p.fields = {{"F", c.type, 0, false}};
  p.values = {c.value};
  ds.setData(p);
  expectText(calculated, "calculated");
}

TEST_P(DisplayTextCases, FormatChangedBetweenReads) {
  const DisplayTextCase& c = GetParam();
  OneValue one(c.type, c.value);
  one.field->setDisplayFormat(u"'otro' 0.0 yyyy");
  (void)one.field->DisplayText();  // the field reads and keeps this format
  one.field->setDisplayFormat(UnicodeString::fromUtf8(c.displayFormat));
  expectText(*one.field, "after a change of format");
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayTextCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
