#include "platform/db/TField.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "platform/rtl/DateUtils.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ErrorMessage.h"

namespace {

// A dataset with one field of the type under test, open on one empty row in edit state.
class OneField {
 public:
  OneField(TFieldType type, int size) : ds(nullptr) {
    field = std::make_unique<TField>(nullptr, type, size);
    field->setFieldName(u"F");
    field->setDisplayLabel(u"Campo F");
    // The field must join before the packet opens the dataset, since an open one refuses new
    // fields. It then takes the packet column with the same name, F.
    field->setDataSet(&ds);
    DataPacket p;
    p.fields = {{"F", type, size, false}};
    p.values = {Variant::Null()};
    ds.setData(p);
    // Assignments are refused while browsing, so the row is put in edit state here and tests can
    // write directly.
    ds.Edit();
  }
  // Declared before the field, so the field is destroyed first, while its dataset still exists.
  TClientDataSet ds;
  std::unique_ptr<TField> field;
};

struct CutCase {
  const char* name;
  int size;
  const char* input;
  const char* stored;
};

class TextWidthTest : public ::testing::TestWithParam<CutCase> {};

// The width counts characters of the field's code page, not UTF-8 bytes: "ÁÉÍÓÚñ" at width 5 keeps
// five letters, which take ten bytes in UTF-8. A character outside the code page becomes "?" and
// still takes one place, so "aΩb" reads back as "a?b".
TEST_P(TextWidthTest, LongerTextIsCutToTheWidth) {
  const CutCase& c = GetParam();
  OneField f(TFieldType::ftString, c.size);
  f.field->setAsString(c.input);
  EXPECT_EQ(f.field->AsString().toUtf8(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Widths, TextWidthTest,
                         ::testing::Values(CutCase{"LongerIsCut", 8, "ADMINISTRADOR", "ADMINIST"},
                                           CutCase{"ShorterIsKept", 8, "ADMIN", "ADMIN"},
                                           CutCase{"AccentedLetters", 5, "ÁÉÍÓÚñ", "ÁÉÍÓÚ"},
                                           CutCase{"EnyeAtTheEnd", 4, "Ñandú", "Ñand"},
                                           CutCase{"EuroSign", 3, "€uros", "€ur"},
                                           CutCase{"OneCharacter", 1, "Mañana", "M"},
                                           CutCase{"OutsideTheCodePage", 4, "aΩb", "a?b"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldTest, FixedWidthTextIsCutAndNotPadded) {
  OneField f(TFieldType::ftFixedChar, 1);
  f.field->setAsString("AM");
  EXPECT_EQ(f.field->AsString().toUtf8(), "A");
  // An empty text stays empty instead of turning into one blank.
  f.field->setAsString("");
  EXPECT_EQ(f.field->AsString().toUtf8(), "");
}

TEST(FieldTest, NullReadsAsEmptyAndZero) {
  OneField f(TFieldType::ftFloat, 0);
  EXPECT_TRUE(f.field->IsNull());
  EXPECT_EQ(f.field->AsString().toUtf8(), "");
  // A null reads as zero without an error, even through another type's accessor, so only IsNull
  // tells it from a stored 0.
  EXPECT_EQ(f.field->AsInteger(), 0);
  EXPECT_EQ(f.field->AsFloat(), 0.0);
  EXPECT_EQ(f.field->DisplayText().toUtf8(), "");
  f.field->setAsFloat(2.5);
  f.field->Clear();
  EXPECT_TRUE(f.field->IsNull());
}

TEST(FieldTest, DisplayWidthIsTheWidthGivenOrElseByType) {
  const struct {
    const char* name;
    TFieldType type;
    int size;
    int given;
    int width;
  } cases[] = {
      {"a text shows its size", TFieldType::ftString, 40, 0, 40},
      {"a fixed-width text its size", TFieldType::ftFixedChar, 1, 0, 1},
      {"a 16-bit integer", TFieldType::ftSmallint, 0, 0, 6},
      {"a 32-bit integer", TFieldType::ftInteger, 0, 0, 11},
      {"a floating-point number", TFieldType::ftFloat, 0, 0, 10},
      {"a date", TFieldType::ftDateTime, 0, 0, 10},
      {"a boolean", TFieldType::ftBoolean, 0, 0, 5},
      {"a width given", TFieldType::ftString, 40, 12, 12},
      {"a width of 0 is none given", TFieldType::ftInteger, 0, -3, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TField f(nullptr, c.type, c.size);
    f.setDisplayWidth(c.given);
    EXPECT_EQ(f.DisplayWidth(), c.width);
  }
}

TEST(FieldTest, DisplayLabelIsTheFieldNameWhenEmpty) {
  TField f(nullptr, TFieldType::ftInteger);
  f.setFieldName(u"COD_EMPR");
  EXPECT_EQ(f.DisplayLabel().toUtf8(), "COD_EMPR");
  f.setDisplayLabel(u"Código de Empresa");
  EXPECT_EQ(f.DisplayLabel().toUtf8(), "Código de Empresa");
}

// Conversion finishes before anything is stored, so the earlier 5 and 1.5 survive the failures.
// Text assignment and variant assignment fail with different exception types, which matters to
// callers that catch one of them.
TEST(FieldConversionTest, FailedConversionLeavesTheFieldUnchanged) {
  ColombianSettings settings;
  OneField i(TFieldType::ftInteger, 0);
  i.field->setAsInteger(5);
  EXPECT_EQ(MessageOf<EConvertError>([&] { i.field->setAsString("abc"); }),
            "'abc' no es un valor entero válido");
  EXPECT_EQ(i.field->AsInteger(), 5);
  EXPECT_THROW(i.field->setValue(Variant(u"abc")), EVariantTypeCastError);
  EXPECT_EQ(i.field->AsInteger(), 5);

  OneField d(TFieldType::ftFloat, 0);
  d.field->setAsFloat(1.5);
  EXPECT_EQ(MessageOf<EConvertError>([&] { d.field->setAsString("1x"); }),
            "'1x' no es un valor de punto flotante válido");
  EXPECT_EQ(d.field->AsFloat(), 1.5);
  // The decimal comma comes from the settings object, which must be alive while the text is
  // converted.
  d.field->setAsString("2,25");
  EXPECT_EQ(d.field->AsFloat(), 2.25);
}

TEST(FieldConversionTest, SmallIntegerOutOfRangeIsRefused) {
  OneField f(TFieldType::ftSmallint, 0);
  f.field->setAsInteger(-32768);
  // The message names the field by its display label, "Campo F", and not by its field name, F.
  EXPECT_EQ(
      MessageOf<EDatabaseError>([&] { f.field->setAsInteger(40000); }),
      "40000 no es un valor válido para el campo 'Campo F'. El rango permitido es de -32768 a "
      "32767");
  EXPECT_EQ(f.field->AsInteger(), -32768);
  // The value was given as a 32-bit integer but is kept as the field's own 16-bit type.
  EXPECT_EQ(f.field->Value().type(), VarType::SmallInt);
}

struct SmallintCase {
  const char* name;
  int32_t value;
  const char* error;  // "" when the value fits  friend void PrintTo(const SmallintCase& c,
                      // std::ostream* os) { *os << c.name; }
};

class SmallintRangeTest : public ::testing::TestWithParam<SmallintCase> {};

TEST_P(SmallintRangeTest, TheBoundsFitAndOneBeyondIsRefused) {
  const SmallintCase& c = GetParam();
  OneField f(TFieldType::ftSmallint, 0);
  // A known value goes in first, so a refused assignment can be seen to leave 5 in place, as with
  // 32768, one above the highest value.
  f.field->setAsInteger(5);
  // The text picks the branch by its first character, so a case that fits needs an empty string
  // here, not a null pointer.
  if (*c.error) {
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { f.field->setAsInteger(c.value); }), c.error);
    EXPECT_EQ(f.field->AsInteger(), 5);
  } else {
    f.field->setAsInteger(c.value);
    EXPECT_EQ(f.field->AsInteger(), c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, SmallintRangeTest,
    ::testing::Values(SmallintCase{"Highest", 32767, ""}, SmallintCase{"Lowest", -32768, ""},
                      SmallintCase{"AboveHighest", 32768,
                                   "32768 no es un valor válido para el campo 'Campo F'. El "
                                   "rango permitido es de -32768 a 32767"},
                      SmallintCase{"BelowLowest", -32769,
                                   "-32769 no es un valor válido para el campo 'Campo F'. El "
                                   "rango permitido es de -32768 a 32767"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EmptyTextCase {
  const char* name;
  TFieldType type;
  const char* text;  // a valid value first  friend void PrintTo(const EmptyTextCase& c,
                     // std::ostream* os) { *os << c.name; }
};

class EmptyTextTest : public ::testing::TestWithParam<EmptyTextCase> {};

TEST_P(EmptyTextTest, ClearingANumberOrDateTextStoresNull) {
  ColombianSettings settings;
  const EmptyTextCase& c = GetParam();
  OneField f(c.type, 0);
  f.field->setAsString(c.text);
  // Stops here if the first text was not stored, because the clearing below would then pass on a
  // field that was null all along.
  ASSERT_FALSE(f.field->IsNull());
  f.field->setText(u"");
  EXPECT_TRUE(f.field->IsNull());
  EXPECT_EQ(f.field->Text().toUtf8(), "");
}

INSTANTIATE_TEST_SUITE_P(Types, EmptyTextTest,
                         ::testing::Values(EmptyTextCase{"Smallint", TFieldType::ftSmallint, "7"},
                                           EmptyTextCase{"Integer", TFieldType::ftInteger, "42"},
                                           EmptyTextCase{"Float", TFieldType::ftFloat, "2,5"},
                                           EmptyTextCase{"DateTime", TFieldType::ftDateTime,
                                                         "5/03/2024"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldConversionTest, ValuesTakeTheFieldsType) {
  OneField f(TFieldType::ftFloat, 0);
  f.field->setValue(Variant(int32_t(7)));
  EXPECT_EQ(f.field->Value().type(), VarType::Double);
  OneField t(TFieldType::ftString, 10);
  t.field->setValue(Variant(int32_t(42)));
  // Assigning converts to the field's type and not to the variant's: the integer 42 is kept as
  // text, and AsInteger parses it back.
  EXPECT_EQ(t.field->Value().type(), VarType::AnsiText);
  EXPECT_EQ(t.field->AsInteger(), 42);
}

TEST(FieldDisplayTest, DatesShowTheShortDateAndTimeOnlyWhenThereIsOne) {
  ColombianSettings settings;
  OneField f(TFieldType::ftDateTime, 0);
  f.field->setAsDateTime(EncodeDate(2024, 3, 5));
  EXPECT_EQ(f.field->DisplayText().toUtf8(), "5/03/2024");
  f.field->setAsDateTime(EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0));
  // rfind with position 0 tests for a prefix, so this checks the date, hour and minutes and leaves
  // the rest of the time text open.
  EXPECT_EQ(f.field->DisplayText().toUtf8().rfind("5/03/2024 10:30", 0), 0u);
  f.field->setDisplayFormat(u"yyyy-mm-dd");
  EXPECT_EQ(f.field->DisplayText().toUtf8(), "2024-03-05");
}

TEST(FieldDisplayTest, NumbersShowTheirDisplayFormatAndTextStaysPlain) {
  ColombianSettings settings;
  OneField code(TFieldType::ftFloat, 0);
  code.field->setDisplayFormat(u"000");
  code.field->setAsFloat(7);
  EXPECT_EQ(code.field->DisplayText().toUtf8(), "007");
  EXPECT_EQ(code.field->Text().toUtf8(), "7");
  // The format "000" sets a minimum of digits: 7 is padded to "007", while 1234 keeps all four.
  // Text ignores the format and gives the plain number.
  code.field->setAsFloat(1234);
  EXPECT_EQ(code.field->DisplayText().toUtf8(), "1234");
  OneField amount(TFieldType::ftFloat, 0);
  amount.field->setDisplayFormat(u"$###,##0.00");
  amount.field->setAsFloat(1234567.5);
  EXPECT_EQ(amount.field->DisplayText().toUtf8(), "$1.234.567,50");
}

// Takes the conditions one at a time: closed, open but browsing, then editing with a read-only
// field. Each has its own message, and reading is refused only in the closed state.
TEST(FieldStateTest, WritesNeedAnOpenDatasetInEditModeAndAWritableField) {
  TClientDataSet ds(nullptr);
  TField f(nullptr, TFieldType::ftInteger);
  f.setFieldName(u"ID");
  f.setDisplayLabel(u"Identificación");
  f.setDataSet(&ds);
  const char* closed = "No se puede realizar esta operación en un conjunto de datos cerrado";
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { f.setAsInteger(1); }), closed);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { (void)f.AsInteger(); }), closed);
  DataPacket p = EmployeePacket();
  // The packet is cut down to its ID column, and its values must shrink with it to one value for
  // one row.
  p.fields.resize(1);
  p.values = {Variant(int32_t(1))};
  ds.setData(p);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { f.setAsInteger(2); }),
            "El conjunto de datos no está en modo de edición o inserción");
  ds.Edit();
  f.setReadOnly(true);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { f.setAsInteger(2); }),
            "El campo 'Identificación' no se puede modificar");
  EXPECT_EQ(f.AsInteger(), 1);
}

TEST(FieldStateTest, AFieldMovesOnlyBetweenClosedDatasets) {
  const char* open = "No se puede realizar esta operación en un conjunto de datos abierto";
  DataPacket p = EmployeePacket();
  TClientDataSet opened(nullptr), closed(nullptr);
  TField inside(nullptr, TFieldType::ftInteger);
  inside.setFieldName(u"ID");
  inside.setDataSet(&opened);
  opened.setData(p);
  TField outside(nullptr, TFieldType::ftInteger);
  outside.setFieldName(u"ID");
  outside.setDataSet(&closed);

  EXPECT_EQ(MessageOf<EDatabaseError>([&] { inside.setDataSet(nullptr); }), open);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { inside.setDataSet(&closed); }), open);
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { outside.setDataSet(&opened); }), open);
  EXPECT_EQ(inside.DataSet(), &opened);
  EXPECT_EQ(outside.DataSet(), &closed);
  // The packet brings three columns, yet the count stays at 1: a dataset that already has fields
  // when it opens creates none for the other columns.
  EXPECT_EQ(opened.FieldCount(), 1);
  EXPECT_EQ(opened.FieldByName("ID"), &inside);
  EXPECT_EQ(closed.FieldCount(), 1);

  opened.Close();
  inside.setDataSet(&closed);
  EXPECT_EQ(inside.DataSet(), &closed);
  // Both fields are named ID, so joining a closed dataset does not refuse a repeated name.
  EXPECT_EQ(closed.FieldCount(), 2);
}

// Validation and change handlers, with the calculated-fields handler they lead to.
class FieldAssignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [name, type, size] : {std::tuple{u"ID", TFieldType::ftInteger, 0},
                                    std::tuple{u"NAME", TFieldType::ftString, 10}}) {
      auto f = std::make_unique<TField>(nullptr, type, size);
      f->setFieldName(name);
      f->setDataSet(&ds);
      fields.push_back(std::move(f));
    }
    calc = std::make_unique<TField>(nullptr, TFieldType::ftString, 20);
    calc->setFieldName(u"LABEL");
    calc->setFieldKind(TFieldKind::fkCalculated);
    calc->setDataSet(&ds);
    // Set before the dataset opens, so LABEL is worked out for the opening row too. Writing LABEL
    // here starts no further calculation, as the single "calc" in the order test shows.
    ds.OnCalcFields = [this](TDataSet& d) {
      log.push_back("calc");
      d.FieldByName("LABEL")->setAsString(d.FieldByName("NAME")->AsString());
    };
    ds.setData(EmployeePacket());
    // Removes the entries made by opening. Edit comes after the clearing, so tests that expect an
    // empty log also show that entering edit state calculates nothing.
    log.clear();
    ds.Edit();
  }
  TClientDataSet ds{nullptr};
  std::vector<std::unique_ptr<TField>> fields;
  std::unique_ptr<TField> calc;
  std::vector<std::string> log;
};

TEST_F(FieldAssignmentTest, RunsValidationStoreChangeThenCalculation) {
  TField* name = ds.FieldByName("NAME");
  // During validation the field already reads as the proposed value, "Zoe", while the other fields
  // still read from the row, hence id 1.
  name->OnValidate = [&](TField& f) {
    log.push_back("validate " + f.AsString().toUtf8() + " id " +
                  f.DataSet()->FieldByName("ID")->AsString().toUtf8());
  };
  name->OnChange = [&](TField& f) { log.push_back("change " + f.AsString().toUtf8()); };
  name->setAsString("Zoe");
  EXPECT_EQ(log, (std::vector<std::string>{"validate Zoe id 1", "change Zoe", "calc"}));
  EXPECT_EQ(calc->AsString().toUtf8(), "Zoe");
}

TEST_F(FieldAssignmentTest, ValidationErrorAbandonsTheAssignment) {
  TField* name = ds.FieldByName("NAME");
  bool changed = false;
  name->OnValidate = [&](TField& f) {
    EXPECT_EQ(f.AsString().toUtf8(), "Zoe");
    throw Exception(u"Código de Tercero No Válido");
  };
  name->OnChange = [&](TField&) { changed = true; };
  EXPECT_EQ(MessageOf([&] { name->setAsString("Zoe"); }), "Código de Tercero No Válido");
  // The proposed value seen inside the handler is gone once it throws, and the field reads "Ana"
  // again. The dataset stays in edit state and unmodified, so the user can try another value.
  EXPECT_EQ(name->AsString().toUtf8(), "Ana");
  EXPECT_FALSE(changed);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_FALSE(ds.Modified());
}

TEST_F(FieldAssignmentTest, ConversionErrorRunsNoHandler) {
  TField* id = ds.FieldByName("ID");
  id->OnValidate = [&](TField&) { log.push_back("validate"); };
  // "x" fails to become an integer before validation is reached, so a validation handler only
  // meets values that already fit the field's type.
  EXPECT_THROW(id->setAsString("x"), EConvertError);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(id->AsInteger(), 1);
}

TEST_F(FieldAssignmentTest, NoCalculationWhenAutoCalcIsOff) {
  ds.setAutoCalcFields(false);
  ds.FieldByName("NAME")->setAsString("Zoe");
  EXPECT_TRUE(log.empty());
}

TEST_F(FieldAssignmentTest, RequiredFieldNullRefusesThePost) {
  TField* id = ds.FieldByName("ID");
  id->setRequired(true);
  id->setDisplayLabel(u"Identificación");
  // Clearing a required field is accepted while editing. The null is refused at Post, which leaves
  // the dataset in edit state so the value can still be filled in.
  id->Clear();
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { ds.Post(); }),
            "El campo 'Identificación' debe tener un valor");
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
}

}  // namespace
