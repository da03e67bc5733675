#include "platform/report/ReportExpression.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/ReportExpressionScanner.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ProcessLocale.h"

namespace {

// Literals here carry accents, so they are decoded explicitly as UTF-8. Results go back through
// toUtf8 before they are compared, which keeps both sides in the same encoding.
UnicodeString U(const char* utf8) { return UnicodeString::fromUtf8(utf8); }

// A report's current record, variables and counters, as the builder would give them.
class FakeContext : public ReportExpressionContext {
 public:
  // Datasets' fields as "DataSet.FIELD".
  std::map<std::string, Variant> fields;
  // A variable stored with a Null value still counts as known; only a name absent from the map is
  // unknown.
  std::map<std::string, Variant> variables;
  std::map<std::string, int> bands;
  // Different from the total below, so that PAGE# and TOTALPAGES# cannot be mixed up unnoticed.
  int page = 2;
  int pages = 5;
  // Whole days plus a fraction of a day: 15 March 2024 at 14:05:09. DATE must print only the first
  // part and TIME only the second.
  double now = EncodeDate(2024, 3, 15) + EncodeTime(14, 5, 9, 0);

  // The key joins both names with a point, and the match is exact, case included. The exception's
  // text ends up after the expression in the message that the UnknownField case expects.
  Variant fieldValue(const UnicodeString& dataSet, const UnicodeString& field) override {
    const auto it = fields.find(dataSet.toUtf8() + "." + field.toUtf8());
    if (it == fields.end()) throw Exception(u"Campo desconocido: " + dataSet + u"." + field);
    return it->second;
  }
  // Returning nullopt says that the name is unknown, which the evaluator turns into its "Variable
  // desconocida" error. A Null variant would instead be a valid value that prints as nothing.
  std::optional<Variant> variableValue(const UnicodeString& name) override {
    const auto it = variables.find(name.toUtf8());
    if (it == variables.end()) return std::nullopt;
    return it->second;
  }
  // at() throws std::out_of_range for a band that is not in the map, so a case can only count
  // bands that the fixture registers.
  int bandCount(const UnicodeString& band) override { return bands.at(band.toUtf8()); }
  int pageNumber() override { return page; }
  int totalPages() override { return pages; }
  double runDateTime() override { return now; }
};

// Every test prints with the Colombian settings, in the clerks' process locale, over a plan
// report's record.
class ReportExpressionFixture {
 public:
  ReportExpressionFixture() {
    // Some values are awkward on purpose. The employee's names have blanks around them to give
    // Trim work, COD_CONC is a whole number held as a double, NULO is Null, and the last field
    // name contains a blank, brackets and an apostrophe.
    context_.fields = {
        {"QryGnEmpre.NOM_EMPR", Variant(U("Colegio Andino S.A."))},
        {"QryGnEmpre.NIT_EMPR", Variant(U("890.123.456-7"))},
        {"QrzUvAraru.DtfNmbEmpl", Variant(U(" Ana María "))},
        {"QrzUvAraru.DtfApeEmpl", Variant(U("Pérez Gómez "))},
        {"QrzUvAraru.COD_BENE", Variant(int32_t(7))},
        {"QrzUvAraru.DtfNomBeneficiario", Variant(U("Luis"))},
        {"QrzUvAraru.DtfApeBeneficiario", Variant(U("Pérez"))},
        {"QrzUvAraru.COD_CONC", Variant(120.0)},
        {"QrzUvAraru.DtfNomConce", Variant(U("Matrícula"))},
        {"QrzUvAraru.VAL_PLAN", Variant(1234567.5)},
        {"QrzUvAraru.FEC_PAGO", Variant::fromDateTime(EncodeDate(2024, 3, 5))},
        {"QrzUvAraru.NULO", Variant::Null()},
        {"QrzUvAraru.A [B]'", Variant(U("raro"))},
    };
    context_.variables = {{"gStNomProg", Variant(U("Plan Educacional"))}};
    context_.bands = {{"MasterData1", 3}};
  }

 protected:
  // Takes the bare expression, without the brackets it has inside a report text, and prints the
  // value with no display format.
  std::string evaluate(const char* expression) {
    return FormatReportValue(EvaluateReportExpression(U(expression), context_)).toUtf8();
  }
  // Takes a whole report text with its brackets, so splitting, evaluating and printing all take
  // part. The format applies to the values of the expressions, not to the text around them.
  std::string expand(const char* text, const char* format = "") {
    return ExpandReportText(U(text), context_, U(format)).toUtf8();
  }

  // Open to the derived tests so that a case can replace fields of the record before it expands
  // its text.
  FakeContext context_;

 private:
  ColombianProcessLocale clerks_;
  // GoogleTest builds a new fixture object for each test, so this member is constructed afresh
  // every time. That lets a test overwrite FormatSettings() without the next fixture test starting
  // from the changed values.
  ColombianSettings colombian_;
};

// Gives GoogleTest the readable part of each test's name. Any case type works if it has a name
// member, but names must be unique within a table and hold only letters and digits.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// --- Splitting a text into printed text and expressions -----------------------------------

struct SplitCase {
  const char* name;
  const char* text;
  // Parts written T(text) and E(expression), in order.
  const char* expected;
};

class ReportExpressionSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Flattens the parts into one string, so a single comparison checks their kind, order and
// contents. "NIT: [Q."NIT"] fin" becomes T(NIT: )E(Q."NIT")T( fin), and an empty text gives no
// parts at all.
TEST_P(ReportExpressionSplitTest, FindsTheBracketedParts) {
  std::string parts;
  for (const ReportTextPart& part : SplitReportText(U(GetParam().text))) {
    parts += part.kind == ReportTextPart::Kind::Text ? "T(" : "E(";
    parts += part.text.toUtf8() + ")";
  }
  EXPECT_EQ(parts, GetParam().expected);
}

// Quotes count only inside brackets, where they hide a closing bracket and a doubled apostrophe
// does not end them. A bracket that never closes is printed as text, and the search goes on after
// it. In "a [b [PAGE#]" the first bracket is left with no partner, so "a [b " is text and PAGE# is
// still found. In "[it's] [PAGE#]" the open apostrophe hides the first closing bracket, which
// turns that whole piece into text.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReportExpressionSplitTest,
    ::testing::Values(
        SplitCase{"PlainText", "Página uno", "T(Página uno)"}, SplitCase{"EmptyText", "", ""},
        SplitCase{"ApostropheOutsideBrackets", "NOMINA - Plan Educacional'",
                  "T(NOMINA - Plan Educacional')"},
        SplitCase{"QuotesOutsideDoNotHideBrackets", "'[PAGE#]'", "T(')E(PAGE#)T(')"},
        SplitCase{"TextAroundExpression", "NIT: [Q.\"NIT\"] fin", "T(NIT: )E(Q.\"NIT\")T( fin)"},
        SplitCase{"AdjacentExpressions", "[a][b]", "E(a)E(b)"},
        SplitCase{"EmptyBrackets", "[]", "E()"},
        SplitCase{"CloseBracketInQuotes", "['a]b']", "E('a]b')"},
        SplitCase{"EscapedQuoteKeepsQuoting", "['it''s ]' + x]", "E('it''s ]' + x)"},
        SplitCase{"CloseBracketInFieldName", "[Q.\"A]B\"]", "E(Q.\"A]B\")"},
        SplitCase{"BracketsInAngleFieldReference", "[<Q.\"[x]\">]!", "E(<Q.\"[x]\">)T(!)"},
        SplitCase{"BalancedNestedBrackets", "[f([1])] y", "E(f([1]))T( y)"},
        SplitCase{"UnclosedBracketIsText", "Total [x", "T(Total [x)"},
        SplitCase{"UnclosedBracketThenExpression", "a [b [PAGE#]", "T(a [b )E(PAGE#)"},
        SplitCase{"UnclosedQuoteThenExpression", "[it's] [PAGE#]", "T([it's] )E(PAGE#)"},
        SplitCase{"CloseWithoutOpenIsText", "a ] b", "T(a ] b)"}),
    CaseName<SplitCase>);

// --- Values of expressions ---------------------------------------------------------------

struct EvaluationCase {
  const char* name;
  const char* expression;
  const char* expected;  // as printed without a display format
};

// The shared fixture is not itself a GoogleTest class. That way it can be joined to TestWithParam
// of any case type, or to plain Test, without a class ending up with two Test bases.
class ReportExpressionEvaluationTest : public ReportExpressionFixture,
                                       public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(ReportExpressionEvaluationTest, GivesTheValue) {
  EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected) << GetParam().expression;
}

// The plus sign depends on its operands: numbers add, a text on either side joins, and a Null
// follows the other side, giving "x" with 'x' and 5 with 5. Whole numbers go past 32 bits, as in
// 100000*100000, and dividing them can give a fraction, so 7/2 prints 3,5. Numbers are written
// with a point and printed with a comma. A date plus 10 stays a date: 5 March becomes 15 March.
// Comparisons come last, so 1 + 1 = 2 is True, and "<" may open a field reference as well as
// compare.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ReportExpressionEvaluationTest,
    ::testing::Values(
        EvaluationCase{"Integer", "42", "42"}, EvaluationCase{"Decimal", "2.5", "2,5"},
        EvaluationCase{"BlanksAroundTokens", "  1 +\t2 ", "3"},
        EvaluationCase{"ProductBeforeSum", "2+3*4", "14"},
        EvaluationCase{"Parentheses", "(2+3)*4", "20"},
        EvaluationCase{"SubtractionFromTheLeft", "10-3-2", "5"},
        EvaluationCase{"DivisionFromTheLeft", "8/2/2", "2"},
        EvaluationCase{"DivisionOfWholesIsDecimal", "7/2", "3,5"},
        EvaluationCase{"UnaryMinus", "-3*-2", "6"},
        EvaluationCase{"UnaryMinusThenSum", "-2+5", "3"},
        EvaluationCase{"WholesBeyond32Bits", "100000*100000", "10000000000"},
        EvaluationCase{"Text", "'Matrícula'", "Matrícula"},
        EvaluationCase{"EscapedQuote", "'it''s'", "it's"},
        EvaluationCase{"Concatenation", "'a' + 'b'", "ab"},
        EvaluationCase{"TextPlusDecimal", "'Total: ' + 2.5", "Total: 2,5"},
        EvaluationCase{"NumberPlusText", "7 + ' - '", "7 - "},
        EvaluationCase{"NullIsEmptyText", "<QrzUvAraru.\"NULO\"> + 'x'", "x"},
        EvaluationCase{"NullIsZeroInArithmetic", "<QrzUvAraru.\"NULO\"> + 5", "5"},
        EvaluationCase{"TwoNullsPrintNothing", "QrzUvAraru.\"NULO\" + QrzUvAraru.\"NULO\"", ""},
        EvaluationCase{"NullField", "QrzUvAraru.\"NULO\"", ""},
        EvaluationCase{"DottedField", "QryGnEmpre.\"NOM_EMPR\"", "Colegio Andino S.A."},
        EvaluationCase{"AngleField", "<QryGnEmpre.\"NOM_EMPR\">", "Colegio Andino S.A."},
        EvaluationCase{"FieldNameWithBrackets", "<QrzUvAraru.\"A [B]'\">", "raro"},
        EvaluationCase{"FieldInArithmetic", "QrzUvAraru.\"COD_CONC\" * 2", "240"},
        EvaluationCase{"Variable", "gStNomProg", "Plan Educacional"},
        EvaluationCase{"AngleVariable", "<gStNomProg>", "Plan Educacional"},
        EvaluationCase{"Trim", "Trim('  a b  ')", "a b"},
        EvaluationCase{"TrimOfNull", "Trim(QrzUvAraru.\"NULO\")", ""},
        EvaluationCase{"FunctionNameInAnyCase", "tRIM(' x ')", "x"},
        EvaluationCase{"UpperCase", "UpperCase('abc')", "ABC"},
        EvaluationCase{"LowerCase", "LowerCase('ABC')", "abc"},
        EvaluationCase{"FloatToStrWhole", "FloatToStr(7)", "7"},
        EvaluationCase{"FloatToStrDecimal", "FloatToStr(2.5)", "2,5"},
        EvaluationCase{"FloatToStrOfNullIsZero", "FloatToStr(QrzUvAraru.\"NULO\")", "0"},
        EvaluationCase{"FloatToStrOfNumericText", "FloatToStr('2.5')", "2,5"},
        EvaluationCase{"IntToStr", "IntToStr(12)", "12"},
        EvaluationCase{"IntToStrOfDecimalField", "IntToStr(QrzUvAraru.\"COD_CONC\")", "120"},
        EvaluationCase{"FormatFloat", "FormatFloat('#,##0.00', 1234567.5)", "1.234.567,50"},
        EvaluationCase{"Count", "COUNT(MasterData1)", "3"}, EvaluationCase{"Page", "PAGE#", "2"},
        EvaluationCase{"TotalPages", "TOTALPAGES#", "5"},
        EvaluationCase{"Date", "DATE", "15/03/2024"}, EvaluationCase{"Time", "TIME", "14:05:09"},
        EvaluationCase{"DateField", "QrzUvAraru.\"FEC_PAGO\"", "5/03/2024"},
        EvaluationCase{"DatePlusDays", "QrzUvAraru.\"FEC_PAGO\" + 10", "15/03/2024"},
        EvaluationCase{"Less", "1 < 2", "True"}, EvaluationCase{"NotEqual", "2 <> 2", "False"},
        EvaluationCase{"GreaterOrEqual", "3 >= 3", "True"},
        EvaluationCase{"LessOrEqual", "4 <= 3", "False"},
        EvaluationCase{"TextsCompare", "'b' > 'a'", "True"},
        EvaluationCase{"ComparisonAfterSum", "1 + 1 = 2", "True"},
        EvaluationCase{"NullEqualsEmptyText", "QrzUvAraru.\"NULO\" = ''", "True"},
        EvaluationCase{"FieldComparedAfterAngle", "<QrzUvAraru.\"COD_BENE\">=7", "True"}),
    CaseName<EvaluationCase>);

// --- The plan report's texts --------------------------------------------------------------

struct PlanTextCase {
  const char* name;
  const char* text;
  const char* format;
  // Keys are written "DataSet.FIELD", as in the context. An empty list leaves the fixture's record
  // as it is.
  std::vector<std::pair<const char*, Variant>> record;  // fields changed for the case
  const char* expected;
};

class ReportExpressionPlanTextTest : public ReportExpressionFixture,
                                     public ::testing::TestWithParam<PlanTextCase> {};

TEST_P(ReportExpressionPlanTextTest, PrintsAsDesigned) {
  // The replacements must be in place before the text is expanded, as fields are read during
  // evaluation. Assigning by key overwrites the fixture's value, or adds the field if the key is
  // new, so a mistyped key would leave the original value in use.
  for (const auto& [field, value] : GetParam().record) context_.fields[field] = value;
  EXPECT_EQ(expand(GetParam().text, GetParam().format), GetParam().expected);
}

// The inner Trims clean each name and the outer one removes the joining blank when a name is
// missing. With Null first names the joined text is " Pérez Gómez", which prints as "Pérez Gómez".
const char* const kEmployee =
    "[Trim(Trim(<QrzUvAraru.\"DtfNmbEmpl\">)+' '+Trim(<QrzUvAraru.\"DtfApeEmpl\">))]";
// The ' - ' stands outside the outer Trim, so its last blank survives when both names are Null and
// the text ends in "7 - ". FloatToStr turns a Null code into 0, which is why a record with no
// beneficiary prints "0 - " and not an empty text.
const char* const kBeneficiary =
    "[FloatToStr(<QrzUvAraru.\"COD_BENE\">) +' - '+Trim(Trim(<QrzUvAraru.\"DtfNomBeneficiario\">)"
    "+' '+Trim(<QrzUvAraru.\"DtfApeBeneficiario\">))]";

// The title's lone apostrophe must be printed, since quotes mean nothing outside brackets. A
// missing plan value prints nothing even with a currency format, unlike a real zero, which would
// print $0,00.
INSTANTIATE_TEST_SUITE_P(
    PlanReport, ReportExpressionPlanTextTest,
    ::testing::Values(
        PlanTextCase{"CompanyName", "[QryGnEmpre.\"NOM_EMPR\"]", "", {}, "Colegio Andino S.A."},
        PlanTextCase{"CompanyNit", "NIT: [QryGnEmpre.\"NIT_EMPR\"]", "", {}, "NIT: 890.123.456-7"},
        PlanTextCase{"Page", "Página: [PAGE#]", "", {}, "Página: 2"},
        PlanTextCase{"Date", "Fecha: [DATE]", "", {}, "Fecha: 15/03/2024"},
        PlanTextCase{"Time", "Hora: [TIME]", "", {}, "Hora: 14:05:09"},
        PlanTextCase{"RecordCount", "[COUNT(MasterData1)]", "", {}, "3"},
        PlanTextCase{"ProgramName", "Yanuva: [gStNomProg]", "", {}, "Yanuva: Plan Educacional"},
        PlanTextCase{"Title", "NOMINA - Plan Educacional'", "", {}, "NOMINA - Plan Educacional'"},
        PlanTextCase{"Employee", kEmployee, "", {}, "Ana María Pérez Gómez"},
        PlanTextCase{"EmployeeWithoutFirstNames",
                     kEmployee,
                     "",
                     {{"QrzUvAraru.DtfNmbEmpl", Variant::Null()}},
                     "Pérez Gómez"},
        PlanTextCase{"Beneficiary", kBeneficiary, "", {}, "7 - Luis Pérez"},
        PlanTextCase{"BeneficiaryWithoutName",
                     kBeneficiary,
                     "",
                     {{"QrzUvAraru.DtfNomBeneficiario", Variant::Null()},
                      {"QrzUvAraru.DtfApeBeneficiario", Variant::Null()}},
                     "7 - "},
        PlanTextCase{"NoBeneficiary",
                     kBeneficiary,
                     "",
                     {{"QrzUvAraru.COD_BENE", Variant::Null()},
                      {"QrzUvAraru.DtfNomBeneficiario", Variant::Null()},
                      {"QrzUvAraru.DtfApeBeneficiario", Variant::Null()}},
                     "0 - "},
        PlanTextCase{"Concept",
                     "[FloatToStr(<QrzUvAraru.\"COD_CONC\">)+' - '+<QrzUvAraru.\"DtfNomConce\">]",
                     "",
                     {},
                     "120 - Matrícula"},
        PlanTextCase{"ConceptWithoutName",
                     "[FloatToStr(<QrzUvAraru.\"COD_CONC\">)+' - '+<QrzUvAraru.\"DtfNomConce\">]",
                     "",
                     {{"QrzUvAraru.DtfNomConce", Variant::Null()}},
                     "120 - "},
        PlanTextCase{"PlanValue", "[QrzUvAraru.\"VAL_PLAN\"]", "%2.2m", {}, "$1.234.567,50"},
        PlanTextCase{"PlanValueMissing",
                     "[QrzUvAraru.\"VAL_PLAN\"]",
                     "%2.2m",
                     {{"QrzUvAraru.VAL_PLAN", Variant::Null()}},
                     ""},
        PlanTextCase{"PaymentDate", "[QrzUvAraru.\"FEC_PAGO\"]", "", {}, "5/03/2024"}),
    CaseName<PlanTextCase>);

// --- Display formats ----------------------------------------------------------------------

struct FormatCase {
  const char* name;
  Variant value;
  // Either a Format-style pattern such as "%2.2m", a picture such as "#,##0.00" or "yyyy-mm-dd",
  // or empty for the value's default form.
  const char* format;
  const char* expected;
};

// Only the fixture's settings matter here: values go straight to FormatReportValue, and the fake
// context is not used.
class ReportExpressionFormatTest : public ReportExpressionFixture,
                                   public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReportExpressionFormatTest, PrintsTheValue) {
  EXPECT_EQ(FormatReportValue(GetParam().value, U(GetParam().format)).toUtf8(),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ReportExpressionFormatTest,
    ::testing::Values(
        FormatCase{"CurrencyInTheMillions", Variant(1234567.5), "%2.2m", "$1.234.567,50"},
        FormatCase{"CurrencyNegative", Variant(-1234.5), "%2.2m", "-$1.234,50"},
        FormatCase{"CurrencyZero", Variant(0.0), "%2.2m", "$0,00"},
        FormatCase{"CurrencyTinyNegativeIsZero", Variant(-0.001), "%2.2m", "$0,00"},
        FormatCase{"CurrencyOfWhole", Variant(int32_t(1500)), "%2.2m", "$1.500,00"},
        FormatCase{"CurrencyDefaultDecimals", Variant(1234.5), "%m", "$1.234,50"},
        FormatCase{"CurrencyWithoutDecimals", Variant(1234.5), "%.0m", "$1.235"},
        FormatCase{"CurrencyOfNumericText", Variant(u"1234.5"), "%2.2m", "$1.234,50"},
        FormatCase{"NumberWithThousands", Variant(1234567.5), "%2.2n", "1.234.567,50"},
        FormatCase{"NumberDefaultDecimals", Variant(1234567.5), "%n", "1.234.567,50"},
        FormatCase{"NumberDefaultDecimalsOfWhole", Variant(int32_t(3)), "%n", "3,00"},
        FormatCase{"NumberDefaultDecimalsWithWidth", Variant(2.5), "%6n", "  2,50"},
        FormatCase{"FixedWithoutThousands", Variant(1234567.5), "%.2f", "1234567,50"},
        FormatCase{"FixedThreeDecimals", Variant(2.5), "%.3f", "2,500"},
        FormatCase{"WidthPadsOnTheLeft", Variant(2.5), "%8.2f", "    2,50"},
        FormatCase{"MinusAlignsLeft", Variant(2.5), "%-8.2f", "2,50    "},
        FormatCase{"Integer", Variant(int32_t(42)), "%d", "42"},
        FormatCase{"IntegerRounded", Variant(2.6), "%d", "3"},
        FormatCase{"IntegerMinimumDigits", Variant(int32_t(-7)), "%.3d", "-007"},
        FormatCase{"LiteralTextAround", Variant(1500.0), "Total: %.2n %%", "Total: 1.500,00 %"},
        FormatCase{"Picture", Variant(1234567.5), "#,##0.00", "1.234.567,50"},
        FormatCase{"PictureWithPercentSign", Variant(15.0), "0 %", "15 %"},
        FormatCase{"DatePicture", Variant::fromDateTime(EncodeDate(2024, 3, 5)), "yyyy-mm-dd",
                   "2024-03-05"},
        FormatCase{"NullWithFormat", Variant::Null(), "%2.2m", ""},
        FormatCase{"TextWithFormat", Variant(u"sin valor"), "%2.2m", "sin valor"},
        FormatCase{"WholeNumber", Variant(int32_t(7)), "", "7"},
        FormatCase{"ShortestDecimal", Variant(2.5), "", "2,5"},
        FormatCase{"DecimalWithoutFraction", Variant(120.0), "", "120"},
        FormatCase{"Null", Variant::Null(), "", ""}, FormatCase{"Empty", Variant(), "", ""},
        FormatCase{"Boolean", Variant(true), "", "True"},
        FormatCase{"AnsiText", Variant(AnsiString::fromUnicode(U("Año"))), "", "Año"},
        FormatCase{"Date", Variant::fromDateTime(EncodeDate(2024, 3, 5)), "", "5/03/2024"},
        FormatCase{"DateAndTime",
                   Variant::fromDateTime(EncodeDate(2024, 3, 5) + EncodeTime(8, 30, 0, 0)), "",
                   "5/03/2024 08:30:00"},
        FormatCase{"TimeOfDay", Variant::fromDateTime(EncodeTime(8, 30, 0, 0)), "", "08:30:00"}),
    CaseName<FormatCase>);

struct PlacementCase {
  const char* name;
  // The CurrencyFormat setting, from 0 to 3: string before or after the number, then the same two
  // with a blank between. In all four the minus sign stays in front of everything.
  int currencyFormat;
  const char* expected;
};

class ReportExpressionCurrencyPlacementTest : public ReportExpressionFixture,
                                              public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ReportExpressionCurrencyPlacementTest, PlacesTheCurrencyString) {
  // Set in the test body, after the fixture has put the Colombian settings in place, so these two
  // values win while the separators stay Colombian.
  FormatSettings().CurrencyFormat = GetParam().currencyFormat;
  FormatSettings().CurrencyString = u"COP";
  EXPECT_EQ(FormatReportValue(Variant(-1234.5), u"%.2m").toUtf8(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Placements, ReportExpressionCurrencyPlacementTest,
                         ::testing::Values(PlacementCase{"Before", 0, "-COP1.234,50"},
                                           PlacementCase{"After", 1, "-1.234,50COP"},
                                           PlacementCase{"BeforeWithBlank", 2, "-COP 1.234,50"},
                                           PlacementCase{"AfterWithBlank", 3, "-1.234,50 COP"}),
                         CaseName<PlacementCase>);

class ReportExpressionTextTest : public ReportExpressionFixture, public ::testing::Test {};

// Separators and currency string are read when a value is printed, so a change made just before
// takes effect at once. With the two separators swapped, 1234567.5 prints as US$1,234,567.50, and
// the plain form without a format follows the new decimal point too.
TEST_F(ReportExpressionTextTest, FollowsTheProcessSeparators) {
  FormatSettings().DecimalSeparator = u'.';
  FormatSettings().ThousandSeparator = u',';
  FormatSettings().CurrencyString = u"US$";
  EXPECT_EQ(FormatReportValue(Variant(1234567.5), u"%2.2m").toUtf8(), "US$1,234,567.50");
  EXPECT_EQ(FormatReportValue(Variant(2.5)).toUtf8(), "2.5");
}

// --- Errors -------------------------------------------------------------------------------

struct ErrorCase {
  const char* name;
  const char* expression;
  // The complete message: a fixed opening, the expression in brackets exactly as it was written,
  // and then the cause.
  const char* message;
};

class ReportExpressionErrorTest : public ReportExpressionFixture,
                                  public ::testing::TestWithParam<ErrorCase> {};

// The line after evaluate is reached only if nothing was thrown, and it fails the test; without
// it, an expression wrongly accepted would pass. Only Exception is caught, so an error of another
// type also fails the case.
TEST_P(ReportExpressionErrorTest, NamesTheExpression) {
  try {
    evaluate(GetParam().expression);
    ADD_FAILURE() << "no error for " << GetParam().expression;
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toUtf8(), GetParam().message);
  }
}

// Positions count from 1, and something missing at the end is reported one past the last
// character: "(1+2" has four characters, so its ')' is missing at position 5. An unclosed quote is
// reported where it opens, so Q."NOM gives position 3. Errors raised by the context or by a
// conversion get the same opening as syntax errors. The argument count is worded in the singular
// or plural according to the function.
INSTANTIATE_TEST_SUITE_P(
    Errors, ReportExpressionErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownVariable", "gNoExiste",
                  "Error en la expresión del informe [gNoExiste]: "
                  "Variable desconocida en el informe: gNoExiste"},
        ErrorCase{"UnknownFunction", "Redondear(2.5)",
                  "Error en la expresión del informe [Redondear(2.5)]: "
                  "Función desconocida en el informe: Redondear"},
        ErrorCase{"UnknownField", "QrzUvAraru.\"NADA\"",
                  "Error en la expresión del informe [QrzUvAraru.\"NADA\"]: "
                  "Campo desconocido: QrzUvAraru.NADA"},
        ErrorCase{"Empty", " ", "Error en la expresión del informe [ ]: La expresión está vacía"},
        ErrorCase{"MissingParenthesis", "(1+2",
                  "Error en la expresión del informe [(1+2]: Falta ')' en la posición 5"},
        ErrorCase{"MissingOperand", "1 +",
                  "Error en la expresión del informe [1 +]: Se esperaba un valor en la posición 4"},
        ErrorCase{"TwoValuesInARow", "1 2",
                  "Error en la expresión del informe [1 2]: "
                  "Carácter inesperado '2' en la posición 3"},
        ErrorCase{"UnexpectedCharacter", "2 ? 3",
                  "Error en la expresión del informe [2 ? 3]: "
                  "Carácter inesperado '?' en la posición 3"},
        ErrorCase{"UnclosedText", "'abc",
                  "Error en la expresión del informe ['abc]: "
                  "Falta la comilla de cierre del texto que empieza en la posición 1"},
        ErrorCase{"UnclosedFieldName", "Q.\"NOM",
                  "Error en la expresión del informe [Q.\"NOM]: "
                  "Falta la comilla doble de cierre del campo que empieza en la posición 3"},
        ErrorCase{"UnquotedFieldName", "Q.NOM",
                  "Error en la expresión del informe [Q.NOM]: "
                  "Se esperaba el nombre del campo entre comillas dobles en la posición 3"},
        ErrorCase{"UnclosedAngleReference", "<QryGnEmpre.\"NOM_EMPR\"",
                  "Error en la expresión del informe [<QryGnEmpre.\"NOM_EMPR\"]: "
                  "Falta '>' en la posición 23"},
        ErrorCase{"TooManyArguments", "Trim('a', 'b')",
                  "Error en la expresión del informe [Trim('a', 'b')]: "
                  "La función Trim requiere 1 argumento"},
        ErrorCase{"TooFewArguments", "FormatFloat('0')",
                  "Error en la expresión del informe [FormatFloat('0')]: "
                  "La función FormatFloat requiere 2 argumentos"},
        ErrorCase{"CountWithoutBand", "COUNT(1)",
                  "Error en la expresión del informe [COUNT(1)]: "
                  "COUNT requiere el nombre de una banda"},
        ErrorCase{"DivisionByZero", "1/(2-2)",
                  "Error en la expresión del informe [1/(2-2)]: División por cero"},
        ErrorCase{"TextAsNumber", "'abc' * 2",
                  "Error en la expresión del informe ['abc' * 2]: "
                  "No se puede convertir un variant de tipo (String) a tipo (Double)"}),
    CaseName<ErrorCase>);

// The message quotes only the failing expression, not the printed text before it, so "Yanuva: "
// must not appear.
TEST_F(ReportExpressionTextTest, AnErrorInATextNamesItsExpression) {
  try {
    expand("Yanuva: [gNoExiste]");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toUtf8(),
              "Error en la expresión del informe [gNoExiste]: "
              "Variable desconocida en el informe: gNoExiste");
  }
}

// An expression nested 100000 deep has to end in an ordinary Exception, as following every level
// by recursion could exhaust the stack and end the whole test process.
TEST_F(ReportExpressionTextTest, RefusesNestingTooDeepForTheStack) {
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  try {
    evaluate(deep.c_str());
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    // Looks only for the fixed part of the message. The full text would also quote the huge
    // expression and give the position where the limit was reached, and the test does not tie
    // itself to an exact limit.
    EXPECT_NE(e.Message().toUtf8().find("La expresión anida demasiados niveles en la posición"),
              std::string::npos);
  }
  // The other side of the limit: 50 levels must still evaluate, so the limit may move anywhere
  // between the two depths. The temporary string lives until the end of the full expression, which
  // keeps the pointer from c_str() valid during the call.
  EXPECT_EQ(evaluate((std::string(50, '(') + "1" + std::string(50, ')')).c_str()), "1");
}

}  // namespace
