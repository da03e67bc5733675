// The plan report built by the real module, signed on to the embedded demo database, and
// read back from the PDF file it writes: the texts where the template puts them, the
// fonts, the pages, the edge cases of its expressions, and the session variables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <variant>

#include "tests/support/ColombianSettings.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/SignedOnModule.h"

namespace {

// Letter paper with 10 mm margins: a band's objects sit 10 mm in from the paper's edges.
constexpr double kMargin = 10;
constexpr double kHeader = 25;
constexpr double kRecord = 13 + 33;  // MasterData1 and its Child1
constexpr double kTolerance = 1.0;   // millimetres

// Plan 1 of company 1, made known: its employee's names, its own beneficiary, a third
// party, a concept, a value and a payment date.
const std::vector<std::string> kKnownPlan = {
    "UPDATE BI_EMPLE SET NOM_EMPL = 'Ana María', APE_EMPL = 'Zapata Ríos' WHERE COD_EMPR = 1 "
    "AND COD_EMPL = (SELECT COD_EMPL FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = 1)",
    "UPDATE NM_PLEDU SET COD_BENE = COD_EMPL, COD_TERC = 101, COD_CONC = 500, VAL_PLAN = 250000, "
    "FEC_PAGO = '2024-03-05 00:00:00.000' WHERE COD_EMPR = 1 AND RMT_PLED = 1"};

std::string artefactFolder() {
  return (std::filesystem::path(YANUVA_TEST_ARTEFACTS) / "plan-report").string();
}

std::string testName() {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name) c = c == '/' ? '-' : c;
  return name;
}

class PlanReport : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = std::make_unique<SignedOnModule>("sqlite");
    for (const std::string& sql : kKnownPlan) module_->db().exec(sql);
  }
  void TearDown() override { module_.reset(); }

  TDtmNmPledu& dm() const { return module_->dm(); }

  // Builds the report on the plans of `where`.
  void buildReport(const std::string& where) {
    module_->openPlans(where);
    dm().QrzUvAraru->First();
    contract_ = dm().QrzUvAraruNRO_CONT->AsString().toUtf8();
    dm().frxNmPledu->PrepareReport(true);
  }

  // Builds the report on the plans of `where` and writes it as PDF (and PNG pages) into
  // the test artefacts.
  PdfReadBack writeReport(const std::string& where) {
    buildReport(where);
    std::filesystem::create_directories(artefactFolder());
    const std::string path = artefactFolder() + "/" + testName() + ".pdf";
    dm().frxPDFExport1->Export(dm().frxNmPledu->PreparedPages(), path);
    PdfReadBack pdf(path);
    pdf.savePagesAsPng(artefactFolder(), testName());
    return pdf;
  }

  // The text of the first record's object `name`, as the engine laid it out.
  std::string firstText(const std::string& name) const {
    for (const PreparedItem& item : dm().frxNmPledu->PreparedPages().pages.at(0).items) {
      const auto* text = std::get_if<PreparedText>(&item);
      if (!text || text->name != name) continue;
      std::string all;
      for (const UnicodeString& line : text->lines) all += line.toUtf8();
      return all;
    }
    return "<no " + name + ">";
  }

  ColombianSettings colombian_;
  std::unique_ptr<SignedOnModule> module_;
  std::string contract_;
};

// A line reading `text` on `page` with its left (or centre) and top where expected.
void ExpectAt(const PdfReadBack& pdf, const std::string& text, int page, double x, double top,
              bool centred = false) {
  std::string seen;
  for (const PdfPhrase& line : pdf.find(text, page)) {
    const double lineX = centred ? line.centerX() : line.left;
    if (std::abs(lineX - x) <= kTolerance && std::abs(line.top - top) <= kTolerance) return;
    seen += " (" + std::to_string(lineX) + ", " + std::to_string(line.top) + ")";
  }
  ADD_FAILURE() << "\"" << text << "\" not at (" << x << ", " << top << ") mm on page " << page
                << "; found at:" << (seen.empty() ? " nowhere" : seen);
}

TEST_F(PlanReport, TheCompanyThePlansAndTheCountPrintWhereTheTemplatePutsThem) {
  const PdfReadBack pdf = writeReport("COD_EMPR = 1 AND RMT_PLED <= 7");
  const auto employee = module_->db().scalar(
      "SELECT CAST(COD_EMPL AS INTEGER) FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = 1");
  ASSERT_TRUE(employee);
  const std::string code = std::to_string(*employee);

  // Five records fill a page; the last two and the count go to the second.
  ASSERT_EQ(pdf.pageCount(), 2);
  EXPECT_EQ(pdf.find("Identificación", 1).size(), 5u);
  EXPECT_EQ(pdf.find("Identificación", 2).size(), 2u);

  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    ExpectAt(pdf, "Industrias Andinas S.A.", page, kMargin + 40, kMargin + 3);
    ExpectAt(pdf, "NIT: 900.123.456-7", page, kMargin + 110, kMargin + 8);
    ExpectAt(pdf, "NOMINA - Plan Educacional'", page, kMargin + 40, kMargin + 11.97);
    ExpectAt(pdf, "Plan Educacional", page, kMargin + 40, kMargin + 15.97);
    const auto pageNumber = pdf.find("Página: " + std::to_string(page), page);
    ASSERT_EQ(pageNumber.size(), 1u);
    EXPECT_NEAR(pageNumber[0].left, kMargin + 170, kTolerance);
    EXPECT_GT(pageNumber[0].top, kMargin + 8);  // centred in its 4 mm
    EXPECT_LT(pageNumber[0].bottom, kMargin + 12);
    EXPECT_EQ(pdf.imageCount(page), 1) << "the company's logo";
    const double footer = 279.4 - kMargin - 4;
    const auto program = pdf.find("Yanuva: ZUvAraru", page);
    ASSERT_EQ(program.size(), 1u);
    EXPECT_NEAR(program[0].right, kMargin + 40, kTolerance);  // right-aligned
    EXPECT_NEAR(program[0].top, footer, kTolerance);
    ExpectAt(pdf, "Usuario: DEMO", page, kMargin + 60, footer);
  }

  // The first plan: headings over its values, then the child band's labels and values.
  const double record = kMargin + kHeader;
  ExpectAt(pdf, "Identificación", 1, kMargin + 4 + 12, record + 2, true);
  ExpectAt(pdf, "Contrato", 1, kMargin + 31 + 8.5, record + 2, true);
  ExpectAt(pdf, code, 1, kMargin + 4, record + 7);
  ExpectAt(pdf, contract_, 1, kMargin + 31, record + 7);
  ExpectAt(pdf, "Ana María Zapata Ríos", 1, kMargin + 50, record + 7);
  const double child = record + 13;
  const auto label = pdf.find("Beneficiario", 1);
  ASSERT_FALSE(label.empty());
  EXPECT_NEAR(label[0].right, kMargin + 8 + 21, kTolerance);
  EXPECT_NEAR(label[0].top, child + 1, kTolerance);
  ExpectAt(pdf, code + " - Ana María Zapata Ríos", 1, kMargin + 32, child + 1);
  ExpectAt(pdf, "101 - Institución Gómez Educativa 1", 1, kMargin + 32, child + 7);
  ExpectAt(pdf, "500 - Auxilio educativo", 1, kMargin + 32, child + 13.5);
  ExpectAt(pdf, "$250.000,00", 1, kMargin + 32, child + 20.5);
  ExpectAt(pdf, "5/03/2024", 1, kMargin + 32, child + 27);

  const double summary = record + 2 * kRecord;
  ExpectAt(pdf, "Total Registros", 2, kMargin + 99 + 14.5, summary + 4.03, true);
  ExpectAt(pdf, "7", 2, kMargin + 132, summary + 4.03);

  std::vector<std::string> embedded;
  for (const PdfFont& font : pdf.fonts()) {
    if (font.embedded) embedded.push_back(font.name);
  }
  for (const char* font : {"LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic"})
    EXPECT_NE(std::ranges::find(embedded, font), embedded.end()) << font;

  // The engine walked both datasets and closed neither.
  EXPECT_EQ(dm().frxQryGnEmpre->DataSet(), module_->window().CdsGnEmpre());
  EXPECT_TRUE(module_->window().CdsGnEmpre()->Active());
  EXPECT_TRUE(dm().QrzUvAraru->Active());
}

// Plan 1 of company 1 made over so that every field its record shows holds a value of its
// own: a new employee with a contract and a family member as beneficiary, a third party
// and a concept that no other record has.
const std::vector<std::string> kPlanOfOwnValues = {
    "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, NOM_EMPL, APE_EMPL, COD_INTE) VALUES (1, 424242, "
    "'EMPLEADO-NOMBRE', 'EMPLEADO-APELLIDO', 'E-INTERNO')",
    "INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT) VALUES (1, 424242, 'CONTRATO-9')",
    "INSERT INTO BI_FAMIL (COD_EMPR, COD_EMPL, COD_FAMI, NOM_FAMI, APE_FAMI) VALUES (1, 424242, "
    "77, 'BENEFICIARIO-NOMBRE', 'BENEFICIARIO-APELLIDO')",
    "INSERT INTO GN_TERCE (COD_EMPR, COD_TERC, NOM_TERC, APE_TERC) VALUES (1, 4343, "
    "'TERCERO-NOMBRE', 'TERCERO-APELLIDO')",
    "INSERT INTO NM_CONCE (COD_EMPR, COD_CONC, NOM_CONC) VALUES (1, 999, 'CONCEPTO-NOMBRE')",
    "UPDATE NM_PLEDU SET COD_EMPL = 424242, NRO_CONT = 'CONTRATO-9', COD_BENE = 77, "
    "COD_TERC = 4343, COD_CONC = 999, VAL_PLAN = 1234567.5, FEC_PAGO = '2024-03-05 00:00:00.000' "
    "WHERE COD_EMPR = 1 AND RMT_PLED = 1"};

struct DetailText {
  const char* object;
  const char* text;  // exactly as laid out, from the fields of kPlanOfOwnValues
};

const DetailText kDetailTexts[] = {
    {"QrzUvAraruCOD_EMPL", "424242"},
    {"QrzUvAraruNRO_CONT", "CONTRATO-9"},
    {"QrzUvAraruDtfNmbEmpl", "EMPLEADO-NOMBRE EMPLEADO-APELLIDO"},
    {"QrzUvAraruCOD_BENE1", "77 - BENEFICIARIO-NOMBRE BENEFICIARIO-APELLIDO"},
    {"QrzUvAraruCOD_TERC", "4343 - TERCERO-NOMBRE TERCERO-APELLIDO"},
    {"QrzUvAraruCOD_CONC", "999 - CONCEPTO-NOMBRE"},
    {"QrzUvAraruVAL_PLAN", "$1.234.567,50"},
    {"QrzUvAraruFEC_PAGO", "5/03/2024"},
};

// Every text of a record's two bands that shows the plan's fields, on the template the
// module carries: each reads its own fields and no other.
TEST_F(PlanReport, EachDetailTextShowsItsOwnFields) {
  for (const std::string& sql : kPlanOfOwnValues) module_->db().exec(sql);
  buildReport("COD_EMPR = 1 AND RMT_PLED = 1");
  for (const DetailText& c : kDetailTexts) EXPECT_EQ(firstText(c.object), c.text) << c.object;
}

struct EdgeCase {
  const char* name;
  std::vector<std::string> sql;  // run before the plans are opened
  bool refreshCompanies;         // the company dataset reads its row again
  const char* object;            // the first record's object that shows the case
  std::string text;              // its text exactly as laid out
  std::string line;              // the line read back from the PDF
  double left, top;              // where that line starts on page 1
  bool logo;
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

const double kChild = kMargin + kHeader + 13;

const EdgeCase kEdgeCases[] = {
    {"EmployeeWithoutFirstNames",
     {"UPDATE BI_EMPLE SET NOM_EMPL = '' WHERE COD_EMPR = 1 AND COD_EMPL = (SELECT COD_EMPL "
      "FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = 1)"},
     false,
     "QrzUvAraruDtfNmbEmpl",
     "Zapata Ríos",
     "Zapata Ríos",
     kMargin + 50,
     kMargin + kHeader + 7,
     true},
    {"BeneficiaryWithoutName",
     {"UPDATE NM_PLEDU SET COD_BENE = 7 WHERE COD_EMPR = 1 AND RMT_PLED = 1"},
     false,
     "QrzUvAraruCOD_BENE1",
     "7 - ",
     "7 -",
     kMargin + 32,
     kChild + 1,
     true},
    {"ValueInTheMillions",
     {"UPDATE NM_PLEDU SET VAL_PLAN = 1234567.5 WHERE COD_EMPR = 1 AND RMT_PLED = 1"},
     false,
     "QrzUvAraruVAL_PLAN",
     "$1.234.567,50",
     "$1.234.567,50",
     kMargin + 32,
     kChild + 20.5,
     true},
    {"CompanyWithoutLogo",
     {"UPDATE GN_EMPRE SET BMP_REPO = NULL WHERE COD_EMPR = 1"},
     true,
     "QryGnEmpreNOM_EMPR",
     "Industrias Andinas S.A.",
     "Industrias Andinas S.A.",
     kMargin + 40,
     kMargin + 3,
     false},
    {"TitleLineEndsWithItsApostrophe",
     {},
     false,
     "Memo1",
     "NOMINA - Plan Educacional'",
     "NOMINA - Plan Educacional'",
     kMargin + 40,
     kMargin + 11.97,
     true},
};

class PlanReportEdgeCase : public PlanReport, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PlanReportEdgeCase, PrintsAsDesigned) {
  const EdgeCase& c = GetParam();
  for (const std::string& sql : c.sql) module_->db().exec(sql);
  if (c.refreshCompanies) {
    TDataSet& companies = *module_->window().CdsGnEmpre();
    companies.Refresh();
    ASSERT_TRUE(companies.Locate(u"COD_EMPR", Variant(int32_t{1})));
  }
  const PdfReadBack pdf = writeReport("COD_EMPR = 1 AND RMT_PLED <= 2");
  EXPECT_EQ(firstText(c.object), c.text);
  ExpectAt(pdf, c.line, 1, c.left, c.top);
  EXPECT_EQ(pdf.imageCount(1), c.logo ? 1 : 0);
  // The header's texts keep their places with or without the logo.
  ExpectAt(pdf, "NIT: 900.123.456-7", 1, kMargin + 110, kMargin + 8);
  ExpectAt(pdf, "Plan Educacional", 1, kMargin + 40, kMargin + 15.97);
}

INSTANTIATE_TEST_SUITE_P(Plans, PlanReportEdgeCase, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct VariableCase {
  const char* name;
  std::optional<std::string> value;  // none: left as it came
};

const VariableCase kVariables[] = {
    {"gStNomProg", "ZUvAraru"},   {"gStCodUsua", "DEMO"},          {"gstnomprog", std::nullopt},
    {"GSTCODUSUA", std::nullopt}, {"gStDateFormat", std::nullopt}, {"gSmCodEmpr", std::nullopt},
};

TEST_F(PlanReport, TheVariableEventAnswersOnlyTheTwoSessionNamesAsWritten) {
  for (const VariableCase& c : kVariables) {
    SCOPED_TRACE(c.name);
    Variant value(UnicodeString(u"sin cambio"));
    dm().frxNmPledu->OnGetValue(UnicodeString::fromUtf8(c.name), value);
    EXPECT_EQ(value.toString().toUtf8(), c.value.value_or("sin cambio"));
  }
}

}  // namespace
