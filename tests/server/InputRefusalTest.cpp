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
  std::optional<int64_t> stored() const {
    return db_->scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE RMT_PLED = 40");
  }
};

TEST_P(InputRefusalTest, APlanValueItsColumnCannotHoldIsRefused) {
  const std::string twelve = "ÑÑÑÑÑÑÑÑÑÑÑÑ";  // 12 characters, 24 bytes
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
  const DataPacket p = get("DtsPNmPledu", "SELECT NRO_CONT FROM NM_PLEDU WHERE RMT_PLED = 40");
  ASSERT_EQ(p.rowCount(), 1u);
  EXPECT_EQ(p.value(0, 0), Text(twelve.c_str()));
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
  const char* const one = " FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = 1";
  EXPECT_EQ(get("DtsPSecConc", std::string("SELECT COUNT(*) AS N") + one).value(0, 0), Int(1));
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

INSTANTIATE_TEST_SUITE_P(Backends, InputRefusalTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
