/*
 * Checks a variant value: its kinds, the conversions between them, arrays, equality and moves.
 * Most tests walk a table of cases and name the failing one in the message. Conversions that must
 * fail are wrapped in functions, so that the error is raised inside castFailure and compared as
 * text. The expected texts use a decimal comma and day-first dates, and the fixture holds a
 * ColombianSettings during each test.
 */
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ColombianSettings.h"

namespace {

class VariantTest : public ::testing::Test {
 protected:
  // Returns the message of the cast error, or "no error" when act finishes, so a missing error
  // shows up as a text mismatch. An exception of an unrelated type is not caught here and fails
  // the test.
  static std::string castFailure(const std::function<void()>& act) {
    try {
      act();
    } catch (const EVariantTypeCastError& e) {
      return e.what();
    }
    return "no error";
  }

 private:
  // No test names this member; it matters by its lifetime. GoogleTest builds a new fixture for
  // each test, so it is in place before the body runs and gone afterwards.
  ColombianSettings colombian_;
};

TEST_F(VariantTest, KindsAndTypeNames) {
  struct Case {
    Variant value;
    VarType type;
    const char* name;
  };
  // The int16_t cast selects the Smallint kind, while a plain 3 gives Integer. An array from 0 to
  // -1 has no elements but is still of kind Array.
  const Case cases[] = {
      {Variant(), VarType::Empty, "Empty"},
      {Variant::Null(), VarType::Null, "Null"},
      {Variant(int16_t(3)), VarType::SmallInt, "Smallint"},
      {Variant(3), VarType::Integer, "Integer"},
      {Variant(3.5), VarType::Double, "Double"},
      {Variant(true), VarType::Boolean, "Boolean"},
      {Variant(u"x"), VarType::String, "String"},
      {Variant(AnsiString("x")), VarType::AnsiText, "AnsiString"},
      {Variant::fromDateTime(1.0), VarType::Date, "Date"},
      {Variant::array(0, -1), VarType::Array, "Array"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.type(), c.type);
    EXPECT_STREQ(Variant::typeName(c.value.type()), c.name);
  }
}

TEST_F(VariantTest, NumericConversions) {
  struct Case {
    const char* name;
    Variant value;
    int32_t asInt;
    double asDouble;
    bool asBool;
    const char* asText;
  };
  // Halves round to the even neighbour: 2.5 gives 2, while 3.5 gives 4 and the text 1.5 gives 2.
  // The boolean looks at the value before rounding, so "0,5" is 0 as an integer but still true.
  // True counts as -1 in numbers. Text is read with either a comma or a dot and comes back exactly
  // as it was written.
  const Case cases[] = {
      {"smallint", Variant(int16_t(-7)), -7, -7, true, "-7"},
      {"integer", Variant(42), 42, 42, true, "42"},
      {"zero", Variant(0), 0, 0, false, "0"},
      {"double", Variant(2.5), 2, 2.5, true, "2,5"},
      {"double rounds half even", Variant(3.5), 4, 3.5, true, "3,5"},
      {"negative double", Variant(-1.6), -2, -1.6, true, "-1,6"},
      {"true", Variant(true), -1, -1, true, "True"},
      {"false", Variant(false), 0, 0, false, "False"},
      {"text integer", Variant(u"123"), 123, 123, true, "123"},
      {"text comma", Variant(u"0,5"), 0, 0.5, true, "0,5"},
      {"text dot", Variant(u"1.5"), 2, 1.5, true, "1.5"},
      {"ansi text", Variant(AnsiString("-8")), -8, -8, true, "-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.toInt(), c.asInt);
    EXPECT_DOUBLE_EQ(c.value.toDouble(), c.asDouble);
    EXPECT_EQ(c.value.toBool(), c.asBool);
    EXPECT_EQ(c.value.toString().toUtf8(), c.asText);
  }
  // The words for true and false are accepted in any of these spellings: capitals as here, or
  // small letters as on the next line.
  EXPECT_TRUE(Variant(u"TRUE").toBool());
  EXPECT_FALSE(Variant(u"false").toBool());
  EXPECT_EQ(Variant(70000).convertTo(VarType::Double).toDouble(), 70000.0);
  // The text becomes a Smallint and not the wider Integer, so the requested kind decides and not
  // the value.
  EXPECT_EQ(Variant(u"12").convertTo(VarType::SmallInt).type(), VarType::SmallInt);
  EXPECT_EQ(Variant(12).convertTo(VarType::String), Variant(u"12"));
}

TEST_F(VariantTest, FailedConversionsNameBothKinds) {
  struct Case {
    const char* name;
    // Holding the conversion as a function delays it until castFailure can catch what it throws.
    std::function<void()> act;
    const char* message;
  };
  // The message names the source kind first and the requested kind second. The overflow cases lie
  // outside their ranges: 40000 is above 32767 and 3e10 is above 2147483647. Blank text is refused
  // as a number instead of counting as 0, and 31/02/2024 is refused because February has no such
  // day.
  const Case cases[] = {
      {"null to integer", [] { Variant::Null().toInt(); },
       "No se puede convertir un variant de tipo (Null) a tipo (Integer)"},
      {"empty to double", [] { Variant().toDouble(); },
       "No se puede convertir un variant de tipo (Empty) a tipo (Double)"},
      {"null to boolean", [] { Variant::Null().toBool(); },
       "No se puede convertir un variant de tipo (Null) a tipo (Boolean)"},
      {"null to date", [] { Variant::Null().toDateTime(); },
       "No se puede convertir un variant de tipo (Null) a tipo (Date)"},
      {"text to integer", [] { Variant(u"abc").toInt(); },
       "No se puede convertir un variant de tipo (String) a tipo (Integer)"},
      {"blank text to double", [] { Variant(u"").toDouble(); },
       "No se puede convertir un variant de tipo (String) a tipo (Double)"},
      {"ansi to double", [] { Variant(AnsiString("1;2")).toDouble(); },
       "No se puede convertir un variant de tipo (AnsiString) a tipo (Double)"},
      {"text to boolean", [] { Variant(u"si").toBool(); },
       "No se puede convertir un variant de tipo (String) a tipo (Boolean)"},
      {"integer to smallint overflow", [] { Variant(40000).toSmallInt(); },
       "No se puede convertir un variant de tipo (Integer) a tipo (Smallint)"},
      {"double to integer overflow", [] { Variant(3e10).toInt(); },
       "No se puede convertir un variant de tipo (Double) a tipo (Integer)"},
      {"text to date", [] { Variant(u"31/02/2024").toDateTime(); },
       "No se puede convertir un variant de tipo (String) a tipo (Date)"},
      {"array to text", [] { Variant::array(0, 0).toString(); },
       "No se puede convertir un variant de tipo (Array) a tipo (String)"},
      {"null convertTo", [] { Variant::Null().convertTo(VarType::String); },
       "No se puede convertir un variant de tipo (Null) a tipo (String)"},
      {"empty convertTo", [] { Variant().convertTo(VarType::Integer); },
       "No se puede convertir un variant de tipo (Empty) a tipo (Integer)"},
  };
  for (const Case& c : cases) EXPECT_EQ(castFailure(c.act), c.message) << c.name;
}

TEST_F(VariantTest, NullAndEmptyGiveEmptyTextAndKeepThemselves) {
  // toString is lenient with Null and Empty, whereas convertTo to String refuses Null. Callers
  // that must tell a missing value from a blank text have to test the kind first.
  EXPECT_TRUE(Variant::Null().toString().isEmpty());
  EXPECT_TRUE(Variant().toString().isEmpty());
  EXPECT_TRUE(Variant::Null().toAnsi().isEmpty());
  // Converting to the kind a value already has is allowed, even for the two kinds that convertTo
  // otherwise refuses in the failure table.
  EXPECT_TRUE(Variant::Null().convertTo(VarType::Null).isNull());
  EXPECT_TRUE(Variant().convertTo(VarType::Empty).isEmpty());
  EXPECT_TRUE(Variant::Null().isEmptyOrNull());
  EXPECT_FALSE(Variant(0).isEmptyOrNull());
}

TEST_F(VariantTest, TextsAndDates) {
  // Ansi text holds one byte per character here: F1 is ñ and 80 is the euro sign, as in
  // Windows-1252.
  const Variant ansi(AnsiString("Ni\xF1o"));
  EXPECT_EQ(ansi.toString(), "Niño"_us);
  EXPECT_EQ(Variant("€ año"_us).toAnsi().bytes(), "\x80 a\xF1o");
  // A date is a number of days and a time is a fraction of one, so they add up: 10:30 is 10.5 / 24
  // = 0.4375.
  const TDateTime when = EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0);
  const Variant date = Variant::fromDateTime(when);
  EXPECT_EQ(date.toString(), u"5/03/2024 10:30:00");
  EXPECT_DOUBLE_EQ(date.toDouble(), when);
  EXPECT_DOUBLE_EQ(Variant(u"5/03/2024").toDateTime(), EncodeDate(2024, 3, 5));
  // The trip through text loses nothing because the time has whole seconds, which is as fine as
  // the text goes.
  EXPECT_DOUBLE_EQ(date.convertTo(VarType::String).convertTo(VarType::Date).toDateTime(), when);
}

TEST_F(VariantTest, ArraysHaveBoundsAndCopyDeep) {
  // Both bounds are inclusive, so a high bound one below the low bound describes an array without
  // elements.
  const Variant empty = Variant::array(0, -1);
  EXPECT_EQ(empty.arrayLowBound(), 0);
  EXPECT_EQ(empty.arrayHighBound(), -1);

  Variant a = Variant::array(1, 3);
  EXPECT_TRUE(a.at(2).isEmpty());
  // at() gives access to the stored element, so assigning to it changes the array; the nested
  // array below is filled the same way.
  a.at(1) = Variant(u"uno");
  a.at(3) = Variant::array(0, 0);
  a.at(3).at(0) = Variant(5);

  Variant copy = a;
  copy.at(1) = Variant(u"otro");
  // Writing inside the nested array shows that the copy goes down every level: a shared inner
  // array would turn the 5 in a into 6.
  copy.at(3).at(0) = Variant(6);
  EXPECT_EQ(a.at(1), Variant(u"uno"));
  EXPECT_EQ(a.at(3).at(0).toInt(), 5);
  EXPECT_FALSE(a == copy);

  Variant assigned;
  assigned = a;
  EXPECT_TRUE(assigned == a);
  assigned.at(3).at(0) = Variant(7);
  EXPECT_EQ(a.at(3).at(0).toInt(), 5);

  struct Case {
    const char* name;
    std::function<void()> act;
    const char* message;
  };
  // Indexes 0 and 4 lie just outside the bounds 1 to 3. From 0 to -2 is refused because the high
  // bound may be at most one below the low bound. The two cases at the limits of int need a size
  // worked out in a wider type: the first asks for 2^32 elements, and the second has a high bound
  // five below the low one.
  const Case errors[] = {
      {"below", [&] { (void)a.at(0); }, "Índice de arreglo variant fuera de límites (0)"},
      {"above", [&] { (void)a.at(4); }, "Índice de arreglo variant fuera de límites (4)"},
      {"empty", [&] { (void)empty.at(0); }, "Índice de arreglo variant fuera de límites (0)"},
      {"not an array", [] { (void)Variant(1).arrayLowBound(); }, "El variant no es un arreglo"},
      {"bad bounds", [] { Variant::array(0, -2); }, "Límites de arreglo variant no válidos"},
      {"every integer as an index",
       [] { Variant::array(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()); },
       "Arreglo variant demasiado grande"},
      {"bounds below the integer range",
       [] { Variant::array(std::numeric_limits<int>::min() + 5, std::numeric_limits<int>::min()); },
       "Límites de arreglo variant no válidos"},
  };
  for (const Case& c : errors) {
    try {
      c.act();
      // Reached only if nothing was thrown; the failure is recorded and the remaining cases still
      // run.
      ADD_FAILURE() << c.name;
    } catch (const EVariantError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

TEST_F(VariantTest, EqualityWithinKindFamilies) {
  struct Case {
    const char* name;
    Variant a, b;
    bool equal;
  };
  // Numbers and dates compare by value across their kinds, and both text kinds compare by
  // character. Text does not equal a number, nor a boolean an integer, although toInt would give
  // -1 for both sides of that case. Null equals Null but neither Empty nor 0, and arrays must
  // agree in their bounds.
  const Case cases[] = {
      {"int and smallint", Variant(5), Variant(int16_t(5)), true},
      {"int and double", Variant(5), Variant(5.0), true},
      {"int and other double", Variant(5), Variant(5.5), false},
      {"date and double", Variant::fromDateTime(2.0), Variant(2.0), true},
      {"string and ansi", Variant("ñ"_us), Variant(AnsiString("\xF1")), true},
      {"text and number", Variant(u"5"), Variant(5), false},
      {"case matters", Variant(u"a"), Variant(u"A"), false},
      {"null and null", Variant::Null(), Variant::Null(), true},
      {"null and empty", Variant::Null(), Variant(), false},
      {"null and zero", Variant::Null(), Variant(0), false},
      {"bools", Variant(true), Variant(true), true},
      {"bool and int", Variant(true), Variant(-1), false},
      {"arrays with other bounds", Variant::array(0, 0), Variant::array(1, 1), false},
      {"empty arrays", Variant::array(0, -1), Variant::array(0, -1), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.name;
    // The operands are swapped because equality must not depend on which kind stands on the left.
    EXPECT_EQ(c.b == c.a, c.equal) << c.name;
  }
}

TEST_F(VariantTest, MoveLeavesEmptyAndSelfAssignmentKeepsValue) {
  Variant a(u"texto");
  Variant b = std::move(a);
  EXPECT_TRUE(a.isEmpty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(b.toString(), u"texto");
  Variant& same = b;
  // Source and target are the same object here, so clearing the target before copying would lose
  // the text.
  b = same;
  EXPECT_EQ(b.toString(), u"texto");
  b = Variant(3);
  EXPECT_EQ(b.toInt(), 3);
}

}  // namespace
