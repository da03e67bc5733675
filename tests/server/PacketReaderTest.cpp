// A packet read value by value, as a back-end hands the rows over: the fields whose shape
// waits on their values settle once the whole answer is read and their earlier values
// follow, and the refusal is that of the first value in reading order that its field cannot
// hold, whether that field waited on its values or not.

#include "server/ValueConversion.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/rtl/Exceptions.h"

namespace zuvararu {

namespace {

const std::vector<FieldDef> kNoShapes;

// A value fed to the reader and the variant expected of it.
struct Expected {
  SqlValue stored;
  VarType type;
  double number = 0;      // SmallInt, Integer, Double and Date
  std::string text = {};  // AnsiText
};

struct ShapeCase {
  const char* label;
  SqlColumn column;
  TFieldType type;
  int size;
  std::vector<Expected> values;
};

const ShapeCase kShapeCases[] = {
    {"an integer column past 32 bits becomes Double, its earlier values too",
     {"RMT_PLED", ColumnKind::Int32, 0},
     TFieldType::ftFloat,
     0,
     {{int64_t{7}, VarType::Double, 7}, {int64_t{5000000000}, VarType::Double, 5000000000.0}}},
    {"an integer column within 32 bits stays Integer",
     {"RMT_PLED", ColumnKind::Int32, 0},
     TFieldType::ftInteger,
     0,
     {{int64_t{7}, VarType::Integer, 7}, {std::monostate{}, VarType::Null}}},
    {"an expression takes the type of its first non-null value",
     {"TOTAL", ColumnKind::Unknown, 0},
     TFieldType::ftFloat,
     0,
     {{std::monostate{}, VarType::Null}, {2.5, VarType::Double, 2.5}}},
    {"text without a width is as wide as its longest value",
     {"NOMBRE", ColumnKind::Text, 0},
     TFieldType::ftString,
     4,
     {{std::string("ab"), VarType::AnsiText, 0, "ab"},
      {std::string("Peña"), VarType::AnsiText, 0,
       "Pe\xF1"
       "a"}}},
    {"fixed text loses its trailing blanks",
     {"IND_OPER", ColumnKind::FixedText, 3},
     TFieldType::ftFixedChar,
     3,
     {{std::string("S  "), VarType::AnsiText, 0, "S"},
      {std::string("   "), VarType::AnsiText, 0, ""},
      {std::string("Ñ á  "), VarType::AnsiText, 0, "\xD1 \xE1"},
      {std::string(" a"), VarType::AnsiText, 0, " a"}}},
    {"a timestamp becomes a date",
     {"FEC_PAGO", ColumnKind::Timestamp, 0},
     TFieldType::ftDateTime,
     0,
     {{std::string("2024-02-29 13:45:10.250"), VarType::Date,
       TimestampValue("2024-02-29 13:45:10.250")}}},
};

TEST(PacketReader, FieldsSettleOnTheWholeAnswerAndTheirValuesFollow) {
  for (const ShapeCase& c : kShapeCases) {
    PacketReader reader(kNoShapes);
    reader.columns({c.column}, c.values.size());
    for (const Expected& e : c.values) reader.value(CellOf(e.stored));
    const DataPacket packet = reader.take();
    ASSERT_EQ(packet.fields.size(), 1u) << c.label;
    EXPECT_EQ(packet.fields[0].type, c.type) << c.label;
    EXPECT_EQ(packet.fields[0].size, c.size) << c.label;
    ASSERT_EQ(packet.values.size(), c.values.size()) << c.label;
    for (size_t i = 0; i < c.values.size(); ++i) {
      const Variant& v = packet.values[i];
      const Expected& e = c.values[i];
      ASSERT_EQ(v.type(), e.type) << c.label << " value " << i;
      if (e.type == VarType::AnsiText) {
        EXPECT_EQ(v.toAnsi().bytes(), e.text) << c.label << " value " << i;
      } else if (e.type != VarType::Null) {
        EXPECT_EQ(v.toDouble(), e.number) << c.label << " value " << i;
      }
    }
  }
}

// Two columns: RMT_PLED, an integer column whose shape waits on its values, and COD_CONC,
// a SMALLINT column converted as it is read.
struct RefusalCase {
  const char* label;
  std::vector<std::vector<SqlValue>> rows;
  std::optional<std::string> refused;  // the field named in the refusal; none for no refusal
};

const RefusalCase kRefusalCases[] = {
    {"a held value refused before a converted one",
     {{1.5, int64_t{1}}, {int64_t{1}, int64_t{70000}}},
     "RMT_PLED"},
    {"a converted value refused before a held one",
     {{int64_t{1}, int64_t{70000}}, {1.5, int64_t{1}}},
     "COD_CONC"},
    {"a held value its settled field holds is not refused",
     {{1.5, int64_t{1}}, {int64_t{5000000000}, int64_t{70000}}},
     "COD_CONC"},
    {"a held value and a converted one of the same row, in column order",
     {{1.5, int64_t{70000}}},
     "RMT_PLED"},
    {"no value refused", {{1.5, int64_t{1}}, {int64_t{5000000000}, int64_t{2}}}, std::nullopt},
};

TEST(PacketReader, TheRefusalIsThatOfTheFirstValueReadThatItsFieldCannotHold) {
  for (const RefusalCase& c : kRefusalCases) {
    PacketReader reader(kNoShapes);
    reader.columns({{"RMT_PLED", ColumnKind::Int32, 0}, {"COD_CONC", ColumnKind::Int16, 0}},
                   c.rows.size());
    for (const auto& row : c.rows)
      for (const SqlValue& value : row) reader.value(CellOf(value));
    if (!c.refused) {
      EXPECT_NO_THROW(reader.take()) << c.label;
      continue;
    }
    try {
      reader.take();
      ADD_FAILURE() << c.label << ": not refused";
    } catch (const EDatabaseError& e) {
      const std::string message = e.Message().toUtf8();
      EXPECT_NE(message.find(*c.refused), std::string::npos) << c.label << ": " << message;
    }
  }
}

}  // namespace

}  // namespace zuvararu
