// What the texts print: fields, counts, variables and page numbers, and the errors for
// names the report does not know.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportBuilderTestSupport.h"
#include "tests/support/ErrorMessage.h"

namespace {

// Binds the band to "Datos", the key under which the tests hand their dataset to BuildReport, and
// fixes the name MasterData1 that COUNT, child links and the error messages refer to.
ReportBand MasterBand(std::vector<ReportObject> objects, double height = 10) {
  ReportBand b = Band("MasterData1", ReportBandKind::MasterData, height, std::move(objects));
  b.dataSet = "Datos";
  return b;
}

class ReportBuilderValuesTest : public ReportBuilderTest {};

// Seven 10 mm records and the 11 mm summary take 81 mm of the 259.4 mm available, so the report
// stays on one page. The master band has no texts of its own, so the count follows from the band
// being printed and not from its contents.
TEST_F(ReportBuilderValuesTest, SummaryCountsTheRecordsTheBandPrinted) {
  auto data = CountedDataSet(7);
  ReportTemplate t = LetterTemplate(
      {MasterBand({}), Band("ReportSummary1", ReportBandKind::Summary, 11,
                            {TextObject("Total", "[COUNT(MasterData1)]", 132, 4.03, 61, 5)})});
  const PreparedReport report = BuildReport(t, {{{"Datos", data.get()}}});
  ASSERT_EQ(report.pages.size(), 1u);
  EXPECT_EQ(Joined(OnlyText(report.pages[0], "Total")), "7");
  EXPECT_TRUE(data->Eof());  // the walk leaves the dataset at its end
}

TEST_F(ReportBuilderValuesTest, VariablesComeFromTheirValueOrFromTheCallback) {
  ReportTemplate t =
      LetterTemplate({Band("PageFooter1", ReportBandKind::PageFooter, 4,
                           {TextObject("Usuario", "Usuario: [gStCodUsua]", 60, 0, 50, 4),
                            TextObject("Programa", "Yanuva: [gStNomProg]", 0, 0, 40, 4),
                            TextObject("Fijo", "[gSmCodEmpr]", 110, 0, 40, 4)})});
  // The third member is the variable's own value. The two left empty there have to come from
  // getValue, while gSmCodEmpr already carries "7".
  t.variables = {{"gStCodUsua", " Globales", ""},
                 {"gStNomProg", " Globales", ""},
                 {"gSmCodEmpr", " Reporte", "7"}};
  std::vector<std::string> asked;
  ReportInputs inputs;
  inputs.getValue = [&](const UnicodeString& name, Variant& value) {
    asked.push_back(name.toUtf8());
    // The callback gets the value empty and fills it in, so an answer given for one variable must
    // not still be there when the next is asked for.
    EXPECT_TRUE(value.isEmptyOrNull());
    if (name == u"gStCodUsua") value = Variant(u"ADMIN");
    if (name == u"gStNomProg") value = Variant(u"NMPLEDU");
  };
  const PreparedReport report = BuildReport(t, inputs);
  ASSERT_EQ(report.pages.size(), 1u);
  EXPECT_EQ(Joined(OnlyText(report.pages[0], "Usuario")), "Usuario: ADMIN");
  EXPECT_EQ(Joined(OnlyText(report.pages[0], "Programa")), "Yanuva: NMPLEDU");
  EXPECT_EQ(Joined(OnlyText(report.pages[0], "Fijo")), "7");
  // A variable with its own value must not reach the callback. The check after it makes sure the
  // callback ran at all, as an empty list would pass this one too.
  EXPECT_TRUE(std::find(asked.begin(), asked.end(), "gSmCodEmpr") == asked.end());
  EXPECT_FALSE(asked.empty());
}

// Six records split four and two, and every text prints its own page. The fifth record matters
// most: its [PAGE#] has to be worked out after the page break, or it would print 1 on page 2.
TEST_F(ReportBuilderValuesTest, PageNumberIsThePageTheBandLandsOn) {
  auto data = CountedDataSet(6);
  ReportTemplate t = LetterTemplate(
      {Band("Cabecera", ReportBandKind::PageHeader, 9.4,
            {TextObject("Cabecera", "Página: [PAGE#]", 170, 0, 26, 4)}),
       MasterBand({TextObject("Registro", "[PAGE#]", 0, 0, 20, 5)}, 50),
       Band("Pie", ReportBandKind::PageFooter, 10, {TextObject("Pie", "[PAGE#]", 0, 0, 20, 4)})});
  const PreparedReport report = BuildReport(t, {{{"Datos", data.get()}}});
  ASSERT_EQ(report.pages.size(), 2u);
  for (size_t p = 0; p < 2; ++p) {
    const std::string number = std::to_string(p + 1);
    EXPECT_EQ(Joined(OnlyText(report.pages[p], "Cabecera")), "Página: " + number);
    EXPECT_EQ(Joined(OnlyText(report.pages[p], "Pie")), number);
    for (const auto* r : TextsNamed(report.pages[p], "Registro")) {
      EXPECT_EQ(Joined(*r), number);
    }
  }
  // 240 mm between header and footer hold four 50 mm records; the fifth breaks the page.
  EXPECT_EQ(TextsNamed(report.pages[1], "Registro").size(), 2u);
}

// A template that cannot be built and the whole message expected for it. The name becomes part of
// the test's name, so it may hold only letters and digits and must not repeat within the table.
struct ErrorCase {
  std::string name;
  ReportTemplate layout;
  std::string message;
};

// The band itself stays on the known "Datos", so an error can only come from the dataset or field
// bound to the text.
ReportTemplate WithBoundText(std::string dataSet, std::string field) {
  ReportObject o = TextObject("Campo", "", 0, 0, 20, 5);
  o.dataSet = std::move(dataSet);
  o.dataField = std::move(field);
  return LetterTemplate({MasterBand({o})});
}

ReportTemplate WithMasterOn(std::string dataSet) {
  ReportTemplate t = LetterTemplate({MasterBand({})});
  t.bands[0].dataSet = std::move(dataSet);
  return t;
}

// The picture sits in a page header, so its field is looked up without any data band in the
// template. "Datos" is known, which leaves the field as the only unknown name.
ReportTemplate WithPictureFrom(std::string field) {
  ReportObject o;
  o.kind = ReportObjectKind::Picture;
  o.dataSet = "Datos";
  o.dataField = std::move(field);
  return LetterTemplate({Band("Cabecera", ReportBandKind::PageHeader, 10, {o})});
}

ReportTemplate WithChild(std::string child) {
  ReportTemplate t = LetterTemplate({MasterBand({})});
  t.bands[0].child = std::move(child);
  return t;
}

// MasterData1 leads to Hija1 and Hija1 leads back to MasterData1. Both names exist, so this is
// refused for the circle and not as an unknown band.
ReportTemplate WithChildCycle() {
  ReportTemplate t = LetterTemplate({MasterBand({}), Band("Hija1", ReportBandKind::Child, 5)});
  t.bands[0].child = "Hija1";
  t.bands[1].child = "MasterData1";
  return t;
}

class ReportBuilderErrorTest : public ReportBuilderTest,
                               public ::testing::WithParamInterface<ErrorCase> {};

// The dataset has records and a single field, NAME, so the data band has something to print and
// any other field name is unknown.
TEST_P(ReportBuilderErrorTest, UnknownNamesStopTheBuildWithAClearMessage) {
  auto data = CountedDataSet(2);
  EXPECT_EQ(MessageOf([&] {
              BuildReport(GetParam().layout, {{{"Datos", data.get()}}});
            }),
            GetParam().message);
}

// Each layout has one thing wrong. QryGnEmpre, for example, is paired with NAME, a field that does
// exist in Datos, so the message has to be about the dataset.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBuilderErrorTest,
    ::testing::Values(ErrorCase{"DataBandOnUnknownDataset", WithMasterOn("QrzUvAraru"),
                                "El informe no conoce el conjunto de datos QrzUvAraru"},
                      ErrorCase{"TextBoundToUnknownDataset", WithBoundText("QryGnEmpre", "NAME"),
                                "El informe no conoce el conjunto de datos QryGnEmpre"},
                      ErrorCase{"TextBoundToUnknownField", WithBoundText("Datos", "NOM_EMPR"),
                                "Campo 'NOM_EMPR' no encontrado"},
                      ErrorCase{"PictureFromUnknownField", WithPictureFrom("BMP_REPO"),
                                "Campo 'BMP_REPO' no encontrado"},
                      ErrorCase{"UnknownChildBand", WithChild("Child1"),
                                "El informe no conoce la banda Child1, hija de MasterData1"},
                      ErrorCase{"ChildBandsInACircle", WithChildCycle(),
                                "La banda MasterData1 se imprime después de sí misma como hija"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
