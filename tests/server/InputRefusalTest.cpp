// Values a field cannot hold are refused with a text naming the field and store nothing:
// fractions and numbers past an integer's range, non-finite numbers, dates outside the
// years 1 to 9999, texts wider than their column. Integers of the answer come back whole
// or are refused, never cut to 32 bits. On both back-ends.

#include <cmath>
#include <limits>
#include <string>

#include "platform/rtl/DateUtils.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/ProcessLocale.h"

namespace zuvararu {

namespace {

using enum TFieldType;

const std::vector<FieldDef> kPlanFields{{"COD_EMPR", ftSmallint},   {"RMT_PLED", ftInteger},
                                        {"COD_EMPL", ftFloat},      {"COD_CONC", ftSmallint},
                                        {"NRO_CONT", ftString, 12}, {"VAL_PLAN", ftFloat},
                                        {"FEC_PAGO", ftDateTime},   {"NUM_CUOT", ftSmallint}};

struct Plan {
  Variant company = Small(7);
  Variant contract = Text("C-1");
  Variant value = Float(1000);
  Variant date = DateOf(2024, 4, 1);
  Variant instalments = Small(3);
};

ChangeRecord NewPlan(const Plan& p) {
  return ChangeRecord{
      ChangeKind::Insert,
      kPlanFields,
      {},
      {p.company, Int(40), Float(123), Small(500), p.contract, p.value, p.date, p.instalments}};
}

Variant Date(double value) { return Variant::fromDateTime(value); }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class InputRefusalTest : public ServerTest {
 protected:
  // It counts over all companies, since some cases send a company that is null or no integer. An
  // optional without a value is not equal to 0, so a missing count fails the check too.
  std::optional<int64_t> stored() const {
    return db_->scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE RMT_PLED = 40");
  }
};

TEST_P(InputRefusalTest, APlanValueItsColumnCannotHoldIsRefused) {
  // A width measured in UTF-8 bytes would refuse this text in a column of 12, while one measured
  // in characters takes it. One more Ñ makes 13 characters, which is the refusal expected below.
  const std::string twelve = "ÑÑÑÑÑÑÑÑÑÑÑÑ";  // 12 characters, 24 bytes
  // The two finite dates nearest the range lie one day outside it. Day 0 is 30 December 1899 and 1
  // January of the year 1 is day -693593, so -693594 is already the year before; EncodeDate(9999,
  // 12, 31) + 1 is the midnight that opens the year 10000.
  const struct {
    const char* label;
    Plan plan;
    std::string message;
  } cases[] = {
      {"a fractional company",
       {.company = Float(7.5)},
       "El valor del campo COD_EMPR debe ser un número entero."},
      {"a company of text that is no number",
       {.company = Text("siete")},
       "El valor del campo COD_EMPR no es un número válido."},
      {"no company", {.company = Null()}, "Falta el valor del campo COD_EMPR"},
      {"instalments past a small integer",
       {.instalments = Int(40000)},
       "El valor del campo NUM_CUOT está fuera del rango admitido."},
      {"a contract wider than its column",
       {.contract = Variant(AnsiString(std::string(100000, 'x')))},
       "El valor del campo NRO_CONT no puede tener más de 12 caracteres"},
      {"a contract one character too wide",
       {.contract = Text((twelve + "Ñ").c_str())},
       "El valor del campo NRO_CONT no puede tener más de 12 caracteres"},
      {"a value that is no number",
       {.value = Float(kNaN)},
       "El valor del campo VAL_PLAN no es un número válido."},
      {"an infinite value",
       {.value = Float(-kInf)},
       "El valor del campo VAL_PLAN no es un número válido."},
      {"a date that is no number",
       {.date = Date(kNaN)},
       "El valor del campo FEC_PAGO debe ser una fecha entre los años 1 y 9999."},
      {"an infinite date",
       {.date = Date(kInf)},
       "El valor del campo FEC_PAGO debe ser una fecha entre los años 1 y 9999."},
      {"a date far past the year 9999",
       {.date = Date(1e300)},
       "El valor del campo FEC_PAGO debe ser una fecha entre los años 1 y 9999."},
      {"the first moment of the year 10000",
       {.date = Date(EncodeDate(9999, 12, 31) + 1)},
       "El valor del campo FEC_PAGO debe ser una fecha entre los años 1 y 9999."},
      {"a date before the year 1",
       {.date = Date(-693594)},
       "El valor del campo FEC_PAGO debe ser una fecha entre los años 1 y 9999."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MessageOf([&] { server_->applyChange(token_, "DtsPNmPledu", NewPlan(c.plan)); }),
              c.message);
    EXPECT_EQ(stored(), 0);
  }
  // The widest text and the edges of the range are stored whole.
  server_->applyChange(token_, "DtsPNmPledu",
                       NewPlan({.contract = Text(twelve.c_str()),
                                .date = Date(EncodeDate(9999, 12, 31) + 0.99999)}));
  // The time 0.99999 is about 23:59:59.1, less than a second short of the refused midnight. Only
  // the contract is read back; for the date, the check is that the change is accepted.
  const DataPacket p = get("DtsPNmPledu", "SELECT NRO_CONT FROM NM_PLEDU WHERE RMT_PLED = 40");
  ASSERT_EQ(p.rowCount(), 1u);
  EXPECT_EQ(p.value(0, 0), Text(twelve.c_str()));
}

// A text the database would cut at a NUL (PostgreSQL) or keep with it (SQLite), or one it would
// give back with "?" in place of a character, is refused naming the field as the plan window
// labels it; every character of code page 1252 is kept.
TEST_P(InputRefusalTest, APlanTextOutsideItsCodePageIsRefusedNamingTheField) {
  const std::vector<FieldDef> fields{
      {"COD_EMPR", ftSmallint}, {"RMT_PLED", ftInteger}, {"COD_EMPL", ftFloat},
      {"COD_CONC", ftSmallint}, {"VAL_PLAN", ftFloat},   {"FEC_PAGO", ftDateTime},
      {"ACT_USUA", ftString},   {"NRO_CONT", ftString},  {"IND_OPER", ftFixedChar}};
  auto plan = [&](Variant user, Variant contract, Variant operation) {
    return ChangeRecord{ChangeKind::Insert,
                        fields,
                        {},
                        {Small(7), Int(40), Float(123), Small(500), Float(1000), DateOf(2024, 4, 1),
                         std::move(user), std::move(contract), std::move(operation)}};
  };
  auto unicode = [](const char* utf8) { return Variant(UnicodeString::fromUtf8(utf8)); };
  const Variant nul(AnsiString(std::string("C-\0-1", 5)));
  const struct {
    const char* label;
    ChangeRecord change;
    const char* message;
    const char* reason;
  } cases[] = {
      {"a NUL in the contract", plan(Text("ANA"), nul, Text("A")),
       "El valor de Contrato contiene caracteres que no se pueden guardar.",
       "unstorable-text:NRO_CONT"},
      {"a Chinese character in the contract", plan(Text("ANA"), unicode("C-中"), Text("A")),
       "El valor de Contrato contiene caracteres que no se pueden guardar.",
       "unstorable-text:NRO_CONT"},
      {"an emoji in the contract", plan(Text("ANA"), unicode("😀"), Text("A")),
       "El valor de Contrato contiene caracteres que no se pueden guardar.",
       "unstorable-text:NRO_CONT"},
      {"a NUL as a Unicode text",
       plan(Text("ANA"), unicode("C-1"), Variant(UnicodeString(u"\0", 1))),
       "El valor de Indicador Operación contiene caracteres que no se pueden guardar.",
       "unstorable-text:IND_OPER"},
      {"a Greek letter in a column the window does not label",
       plan(unicode("ΑΝΑ"), unicode("C-1"), Text("A")),
       "El valor de ACT_USUA contiene caracteres que no se pueden guardar.",
       "unstorable-text:ACT_USUA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      server_->applyChange(token_, "DtsPNmPledu", c.change);
      ADD_FAILURE() << "not refused";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message().toUtf8(), c.message);
      EXPECT_EQ(e.reason(), c.reason);
    }
    EXPECT_EQ(stored(), 0);
  }
  // The code page's own characters, from its table and from Latin-1, and a question mark.
  const char* kept = "€Ñ‰¿?ÿ—";
  server_->applyChange(token_, "DtsPNmPledu", plan(Text("ANA"), unicode(kept), Text("A")));
  const DataPacket p = get("DtsPNmPledu", "SELECT NRO_CONT FROM NM_PLEDU WHERE RMT_PLED = 40");
  ASSERT_EQ(p.rowCount(), 1u);
  EXPECT_EQ(p.value(0, 0), Text(kept));
}

TEST_P(InputRefusalTest, TheLoggedValueOfARefusalIsTheSameInTheClerksLocale) {
  const struct {
    const char* label;
    Plan plan;
    const char* detail;  // what the log shows beside the message
  } cases[] = {
      {"a fractional company", {.company = Float(7.5)}, "7.5"},
      {"a company past a small integer", {.company = Float(1e10 + 0.5)}, "10000000000.5"},
      {"a date far past the year 9999", {.date = Date(1e300)}, "1e+300"},
      {"a date before the year 1", {.date = Date(-693594.25)}, "-693594.25"},
  };
  ColombianProcessLocale clerks;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      server_->applyChange(token_, "DtsPNmPledu", NewPlan(c.plan));
      ADD_FAILURE() << "not refused";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.detail(), c.detail);
    }
    EXPECT_EQ(stored(), 0);
  }
}

TEST_P(InputRefusalTest, AFractionalCompanyInACounterWriteIsRefused) {
  const ChangeRecord counter{
      ChangeKind::Insert,
      {{"COD_EMPR", ftSmallint}, {"NOM_TABL", ftString, 30}, {"RMT_MAXI", ftInteger}},
      {},
      {Float(7.5), Text("NM_CONTR"), Int(1)}};
  EXPECT_EQ(MessageOf([&] { server_->applyChange(token_, "DtsPTrabajo", counter); }),
            "El valor del campo COD_EMPR debe ser un número entero.");
  EXPECT_EQ(MessageOf([&] {
              server_->execute(token_, "DtsPTrabajo",
                               u"UPDATE GN_CORMT SET RMT_MAXI = 9 WHERE COD_EMPR = :E AND "
                               u"NOM_TABL = 'NM_PLEDU'",
                               {{"E", ftSmallint, Float(7.5)}}, {});
            }),
            "El valor del campo E debe ser un número entero.");
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM GN_CORMT"), 1);
  EXPECT_EQ(db_->scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7"), 3);
}

TEST_P(InputRefusalTest, IntegersOfTheAnswerComeBackWholeOrAreRefused) {
  // The condition picks exactly one plan, so a constant selected with it comes back as one row.
  const char* const one = " FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = 1";
  EXPECT_EQ(get("DtsPSecConc", std::string("SELECT COUNT(*) AS N") + one).value(0, 0), Int(1));
  // N has no declared type, so a value past 2147483647 comes back as a Double, which holds it
  // exactly. Its low 32 bits alone would read 63716033, a wrong number that looks plausible.
  EXPECT_EQ(get("DtsPSecConc", std::string("SELECT 8653650625 AS N") + one).value(0, 0),
            Float(8653650625.0));
  EXPECT_EQ(get("DtsPSecConc", std::string("SELECT 8653650625 * 2 AS N") + one).value(0, 0),
            Float(17307301250.0));
  // MAX_RMT is declared an Integer.
  EXPECT_EQ(MessageOf([&] {
              get("DtsPSecConc", std::string("SELECT 18446744073709551615 AS MAX_RMT") + one);
            }),
            "El valor del campo MAX_RMT está fuera del rango admitido.");
  EXPECT_EQ(
      MessageOf([&] { get("DtsPSecConc", std::string("SELECT 8653650625 AS MAX_RMT") + one); }),
      "El valor del campo MAX_RMT está fuera del rango admitido.");
}

// Each integer column holds its type's whole range and refuses one past either end; a number
// with a fraction is refused, never rounded into the range.
TEST_P(InputRefusalTest, EachIntegerTypeHoldsItsRangeAndRefusesOneMore) {
  constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
  const struct {
    const char* label;
    Variant number;       // RMT_PLED, INTEGER
    Variant instalments;  // NUM_CUOT, SMALLINT
    const char* message;  // empty: stored as sent
  } cases[] = {
      {"the largest small integer", Int(41), Small(32767), ""},
      {"the smallest small integer", Int(42), Small(-32768), ""},
      {"one past the largest small integer", Int(43), Int(32768),
       "El valor del campo NUM_CUOT está fuera del rango admitido."},
      {"one below the smallest small integer", Int(43), Int(-32769),
       "El valor del campo NUM_CUOT está fuera del rango admitido."},
      {"one past the largest small integer as a float", Int(43), Float(32768),
       "El valor del campo NUM_CUOT está fuera del rango admitido."},
      {"a quarter past three instalments", Int(43), Float(3.25),
       "El valor del campo NUM_CUOT debe ser un número entero."},
      {"the largest integer", Int(kIntMax), Small(1), ""},
      {"the smallest integer", Int(kIntMin), Small(1), ""},
      {"one past the largest integer", Float(2147483648.0), Small(1),
       "El valor del campo RMT_PLED está fuera del rango admitido."},
      {"one below the smallest integer", Float(-2147483649.0), Small(1),
       "El valor del campo RMT_PLED está fuera del rango admitido."},
      {"one past the largest integer as text", Text("2147483648"), Small(1),
       "El valor del campo RMT_PLED está fuera del rango admitido."},
      {"a plan number with a quarter", Float(3.25), Small(1),
       "El valor del campo RMT_PLED debe ser un número entero."},
  };
  const auto plans = db_->scalar("SELECT COUNT(*) FROM NM_PLEDU");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ChangeRecord plan = NewPlan({.instalments = c.instalments});
    plan.newValues[1] = c.number;
    const std::string message =
        MessageOf([&] { server_->applyChange(token_, "DtsPNmPledu", plan); });
    EXPECT_EQ(message, c.message);
    if (*c.message) continue;
    const std::string where =
        " FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = " + std::to_string(c.number.toInt());
    EXPECT_EQ(db_->scalar("SELECT NUM_CUOT" + where), c.instalments.toInt());
    db_->exec("DELETE" + where);
  }
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM NM_PLEDU"), plans);
}

// A 64-bit integer of an answer comes back as a float while a double holds it exactly, up to
// 2^53 on either side, and is refused past that, never rounded; a field declared an Integer
// refuses what its 32 bits cannot hold.
TEST_P(InputRefusalTest, A64BitIntegerOfTheAnswerComesBackExactOrIsRefused) {
  const char* const one = " FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = 1";
  const char* const kPastRange = "El valor del campo N está fuera del rango admitido.";
  const struct {
    const char* label;
    const char* expression;
    Variant value;        // when not refused
    const char* message;  // empty: answered
  } cases[] = {
      {"2^53", "9007199254740992", Float(9007199254740992.0), ""},
      {"-2^53", "-9007199254740992", Float(-9007199254740992.0), ""},
      {"one past 2^53", "9007199254740993", {}, kPastRange},
      {"one below -2^53", "-9007199254740993", {}, kPastRange},
      {"the largest 64-bit integer", "9223372036854775807", {}, kPastRange},
      {"the smallest 64-bit integer", "-9223372036854775807 - 1", {}, kPastRange},
      {"the largest integer", "2147483647", Int(2147483647), ""},
      {"one past the largest integer", "2147483648", Float(2147483648.0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string sql = std::string("SELECT ") + c.expression + " AS N" + one;
    if (*c.message) {
      EXPECT_EQ(MessageOf([&] { get("DtsPSecConc", sql); }), c.message);
      continue;
    }
    EXPECT_EQ(get("DtsPSecConc", sql).value(0, 0), c.value);
  }
  // MAX_RMT is declared an Integer.
  EXPECT_EQ(get("DtsPSecConc", std::string("SELECT 2147483647 AS MAX_RMT") + one).value(0, 0),
            Int(2147483647));
  EXPECT_EQ(
      MessageOf([&] { get("DtsPSecConc", std::string("SELECT 2147483648 AS MAX_RMT") + one); }),
      "El valor del campo MAX_RMT está fuera del rango admitido.");
}

INSTANTIATE_TEST_SUITE_P(Backends, InputRefusalTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
