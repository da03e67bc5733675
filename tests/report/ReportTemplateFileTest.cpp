// Template files: every member survives writing and reading, missing keys keep the
// defaults, and bad files are refused with a message that says where.

#include "platform/report/ReportTemplateFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ReportBuilderTestSupport.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/ProcessLocale.h"

namespace {

// Builds report templates in memory, writes them as JSON, reads them back and compares the two,
// then checks the exact messages for templates that must be refused. The comparison helpers work
// downwards, from the template to its bands, their objects, and the fonts and frames in those.
// They use EXPECT for plain members, so one run reports every difference among them. A member
// added to these types has to be added both to its helper and to EveryMemberSet, or its loss in
// the file would go unnoticed.
void ExpectSameFont(const ReportFont& a, const ReportFont& b) {
  EXPECT_EQ(a.family, b.family);
  EXPECT_EQ(a.points, b.points);
  EXPECT_EQ(a.bold, b.bold);
  EXPECT_EQ(a.italic, b.italic);
  EXPECT_EQ(a.underline, b.underline);
  EXPECT_EQ(a.color, b.color);
}

// Serves bands and objects alike, as both own a frame. The width is compared exactly, so a value
// such as 0.1 must come back from its text as the same double.
void ExpectSameFrame(const ReportFrame& a, const ReportFrame& b) {
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.right, b.right);
  EXPECT_EQ(a.bottom, b.bottom);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.color, b.color);
}

// Compares positions and sizes without tolerance, since a round trip through text may not change
// them. The defaults test uses it too, against an object with nothing but a name.
void ExpectSameObject(const ReportObject& a, const ReportObject& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.dataSet, b.dataSet);
  EXPECT_EQ(a.dataField, b.dataField);
  EXPECT_EQ(a.displayFormat, b.displayFormat);
  ExpectSameFont(a.font, b.font);
  EXPECT_EQ(a.hAlign, b.hAlign);
  EXPECT_EQ(a.vAlign, b.vAlign);
  EXPECT_EQ(a.wordWrap, b.wordWrap);
  EXPECT_EQ(a.autoWidth, b.autoWidth);
  EXPECT_EQ(a.stretch, b.stretch);
  EXPECT_EQ(a.shift, b.shift);
  ExpectSameFrame(a.frame, b.frame);
  EXPECT_EQ(a.fill, b.fill);
  EXPECT_EQ(a.penWidth, b.penWidth);
  EXPECT_EQ(a.penColor, b.penColor);
  EXPECT_EQ(a.centerPicture, b.centerPicture);
}

// Callers pass the template that was read first and the expected one second. The list sizes are
// asserted before any indexing.
void ExpectSameTemplate(const ReportTemplate& a, const ReportTemplate& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.printIfEmpty, b.printIfEmpty);
  EXPECT_EQ(a.pageHeaderOnFirst, b.pageHeaderOnFirst);
  EXPECT_EQ(a.pageFooterOnLast, b.pageFooterOnLast);
  EXPECT_EQ(a.page.width, b.page.width);
  EXPECT_EQ(a.page.height, b.page.height);
  EXPECT_EQ(a.page.marginLeft, b.page.marginLeft);
  EXPECT_EQ(a.page.marginTop, b.page.marginTop);
  EXPECT_EQ(a.page.marginRight, b.page.marginRight);
  EXPECT_EQ(a.page.marginBottom, b.page.marginBottom);
  EXPECT_EQ(a.page.landscape, b.page.landscape);
  EXPECT_EQ(a.page.paperCode, b.page.paperCode);
  // A differing count ends the comparison here, since the loop would otherwise read past the end
  // of the shorter list. It leaves this helper only, not the calling test.
  ASSERT_EQ(a.variables.size(), b.variables.size());
  for (size_t i = 0; i < a.variables.size(); ++i) {
    EXPECT_EQ(a.variables[i].name, b.variables[i].name);
    EXPECT_EQ(a.variables[i].category, b.variables[i].category);
    EXPECT_EQ(a.variables[i].value, b.variables[i].value);
  }
  ASSERT_EQ(a.bands.size(), b.bands.size());
  for (size_t i = 0; i < a.bands.size(); ++i) {
    const ReportBand& x = a.bands[i];
    const ReportBand& y = b.bands[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.dataSet, y.dataSet);
    EXPECT_EQ(x.child, y.child);
    EXPECT_EQ(x.canGrow, y.canGrow);
    EXPECT_EQ(x.fill, y.fill);
    ExpectSameFrame(x.frame, y.frame);
    // Stops at the first band whose object count differs; the bands after it are then not
    // compared.
    ASSERT_EQ(x.objects.size(), y.objects.size());
    for (size_t j = 0; j < x.objects.size(); ++j) ExpectSameObject(x.objects[j], y.objects[j]);
  }
}

// Every member away from its default, every word of every enum used once.
ReportTemplate EveryMemberSet() {
  // Fills a template with nine bands of three objects, 27 in all. The values are picked for the
  // round trip and not for a sensible layout.
  ReportTemplate t;
  t.name = "frxNmPledu";
  t.title = "NOMINA - Plan Educacional";
  t.printIfEmpty = false;
  t.pageHeaderOnFirst = false;
  t.pageFooterOnLast = false;
  // The four margins differ from one another, so two keys swapped in writing or reading would show
  // up.
  t.page = {210, 297, 11, 12, 13, 14, true, 9};
  // The leading spaces, the empty value and the quotes inside "'01'" must all survive as they are,
  // without trimming.
  t.variables = {{"gStCodUsua", " Globales", ""}, {"gSmCodEmpr", " Reporte", "'01'"}};
  const ReportBandKind kinds[] = {
      ReportBandKind::PageHeader, ReportBandKind::Title,       ReportBandKind::ColumnHeader,
      ReportBandKind::MasterData, ReportBandKind::Detail,      ReportBandKind::Child,
      ReportBandKind::Summary,    ReportBandKind::GroupFooter, ReportBandKind::PageFooter};
  const ReportObjectKind objectKinds[] = {ReportObjectKind::Text, ReportObjectKind::Picture,
                                          ReportObjectKind::Line, ReportObjectKind::Shape};
  // Counts objects across all the bands, not within one, so that the cycles below carry on from
  // band to band.
  int n = 0;
  for (ReportBandKind kind : kinds) {
    // Here n stands at the band's first object, so names run Banda0, Banda3, Banda6 and so on, and
    // heights 10.5, 13.5, 16.5.
    ReportBand b = Band("Banda" + std::to_string(n), kind, 10.5 + n);
    b.dataSet = "QrzUvAraru";
    b.child = "Child1";
    b.canGrow = true;
    b.fill = 15000804;
    b.frame = {true, false, true, false, 0.5, clNavy};
    for (int k = 0; k < 3; ++k, ++n) {
      // The quotes need escaping in JSON and the ñ takes more than one byte in UTF-8, so the text
      // tests both.
      ReportObject o =
          TextObject("Memo" + std::to_string(n), "[PAGE#] ñ \"x\"", 1.25, 2.5, 3.75, 4);
      o.kind = objectKinds[n % 4];
      o.dataSet = "QryGnEmpre";
      o.dataField = "BMP_REPO";
      o.displayFormat = "%2.2m";
      o.font = {"Times New Roman", 11.5, true, true, true, clRed};
      // The enum members cycle with different offsets so that they do not all move together. For n
      // = 4 the kind is Text, hAlign 1, vAlign 2, stretch 1 and shift 0. The casts rely on 0 to 2
      // being valid in each of these enums.
      o.hAlign = static_cast<ReportHAlign>(n % 3);
      o.vAlign = static_cast<ReportVAlign>((n + 1) % 3);
      o.wordWrap = false;
      o.autoWidth = true;
      o.stretch = static_cast<ReportStretch>(n % 3);
      o.shift = static_cast<ReportShift>((n + 2) % 3);
      o.frame = {false, true, false, true, 0.1, clBlue};
      o.fill = clWhite;
      o.penWidth = 3;
      o.penColor = clRed;
      o.centerPicture = true;
      b.objects.push_back(o);
    }
    t.bands.push_back(b);
  }
  return t;
}

TEST(ReportTemplateFileTest, EveryMemberSurvivesWritingAndReading) {
  const ColombianProcessLocale clerks;  // fractions such as 10.5 keep their point
  const ReportTemplate original = EveryMemberSet();
  const std::string json = ReportTemplateToJson(original);
  ExpectSameTemplate(ParseReportTemplate(json), original);

  const std::string path = ::testing::TempDir() + "report_template_round_trip.json";
  std::ofstream(path) << json;
  ExpectSameTemplate(LoadReportTemplate(path), original);
  std::remove(path.c_str());
}

// Pins the spelling in the file, which a round trip cannot do: a word changed in both the writer
// and the reader would still survive there, but templates already saved would no longer load.
TEST(ReportTemplateFileTest, WordsAndColoursAreWrittenReadably) {
  ReportTemplate t;
  ReportBand b = Band("MasterData1", ReportBandKind::MasterData, 13);
  b.fill = 15000804;
  ReportObject o = TextObject("Memo1", "x", 0, 0, 1, 1);
  o.stretch = ReportStretch::MaxHeight;
  o.shift = ReportShift::WhenOverlap;
  o.hAlign = ReportHAlign::Center;
  b.objects.push_back(o);
  t.bands.push_back(b);
  const std::string json = ReportTemplateToJson(t);
  // The fragments include the space after the colon, so they also fix the layout of the output.
  // The colour is expected as a plain decimal number.
  for (const char* expected :
       {"\"kind\": \"masterData\"", "\"fill\": 15000804", "\"stretch\": \"maxHeight\"",
        "\"shift\": \"whenOverlap\"", "\"hAlign\": \"center\"", "\"kind\": \"text\""}) {
    EXPECT_NE(json.find(expected), std::string::npos) << expected;
  }
}

TEST(ReportTemplateFileTest, MissingKeysKeepTheDefaults) {
  // Leaves keys out at each level: the template, the page, the band and the object all get only
  // part of their members.
  const ReportTemplate t = ParseReportTemplate(R"({
    "name": "Plan",
    "page": {"marginLeft": 12},
    "bands": [{"name": "Child1", "kind": "child", "objects": [{"name": "Memo7"}]}]
  })");
  // The expected values come from a default-made template and not from literals, so the page size
  // checks follow a change of the defaults.
  const ReportTemplate defaults;
  EXPECT_EQ(t.name, "Plan");
  EXPECT_EQ(t.page.marginLeft, 12);
  EXPECT_EQ(t.page.width, defaults.page.width);
  EXPECT_EQ(t.page.height, defaults.page.height);
  EXPECT_TRUE(t.printIfEmpty);
  ASSERT_EQ(t.bands.size(), 1u);
  EXPECT_EQ(t.bands[0].kind, ReportBandKind::Child);
  EXPECT_EQ(t.bands[0].fill, clNoFill);
  ASSERT_EQ(t.bands[0].objects.size(), 1u);
  // The lambda is called on the spot and yields a default object with only the name set, so every
  // other compared member must still have its default.
  ExpectSameObject(t.bands[0].objects[0], [] {
    ReportObject o;
    o.name = "Memo7";
    return o;
  }());
}

// One refused template: the suffix of its test, the JSON text and the whole message expected.
struct BadFileCase {
  std::string name;
  std::string json;
  std::string message;
};

class ReportTemplateFileErrorTest : public ::testing::TestWithParam<BadFileCase> {};

// Compares the complete message, so the path to the faulty key and the list of known words are
// part of what is promised.
TEST_P(ReportTemplateFileErrorTest, BadTemplateIsRefusedNamingWhere) {
  EXPECT_EQ(MessageOf([&] { ParseReportTemplate(GetParam().json); }), GetParam().message);
}

// The path counts from zero: in "UnknownStretch" the empty first object is accepted, so the fault
// lies in objects[1]. In "NotJson" the text is 9 bytes long and ends too early, hence byte 10.
// "MisspelledKey" shows that an unknown key is an error, while a missing one is not. The name must
// hold only characters googletest allows in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportTemplateFileErrorTest,
    ::testing::Values(
        BadFileCase{"NotJson",
                    "{\"name\": ", "La plantilla de informe: el texto no es JSON válido (byte 10)"},
        BadFileCase{"NotAnObject", "[]",
                    "La plantilla de informe: el documento debe ser un objeto"},
        BadFileCase{"UnknownBandKind", R"({"bands": [{"kind": "header"}]})",
                    "La plantilla de informe: la clave 'bands[0].kind' tiene el valor desconocido "
                    "\"header\" (se conocen: pageHeader, title, columnHeader, masterData, detail, "
                    "child, summary, groupFooter, pageFooter)"},
        BadFileCase{"UnknownStretch", R"({"bands": [{"objects": [{}, {"stretch": "grow"}]}]})",
                    "La plantilla de informe: la clave 'bands[0].objects[1].stretch' tiene el "
                    "valor desconocido \"grow\" (se conocen: none, actual, maxHeight)"},
        BadFileCase{"HeightAsText", R"({"bands": [{"height": "13"}]})",
                    "La plantilla de informe: la clave 'bands[0].height' debe ser un número"},
        BadFileCase{"ColourAsText", R"({"bands": [{"fill": "grey"}]})",
                    "La plantilla de informe: la clave 'bands[0].fill' debe ser un color (número "
                    "entero)"},
        BadFileCase{"FontNotAnObject", R"({"bands": [{"objects": [{"font": "Arial"}]}]})",
                    "La plantilla de informe: la clave 'bands[0].objects[0].font' debe ser un "
                    "objeto"},
        BadFileCase{"BandsNotAList", R"({"bands": {}})",
                    "La plantilla de informe: la clave 'bands' debe ser una lista"},
        BadFileCase{"MisspelledKey", R"({"page": {"heigth": 279.4}})",
                    "La plantilla de informe: la clave 'page.heigth' no se conoce"}),
    [](const auto& info) { return info.param.name; });

TEST(ReportTemplateFileTest, FileThatCannotBeReadIsNamed) {
  // This file is not created, so loading fails on opening it, before any parsing.
  const std::string path = ::testing::TempDir() + "no_such_report_template.json";
  EXPECT_EQ(MessageOf([&] { LoadReportTemplate(path); }),
            "La plantilla de informe '" + path + "' no se puede abrir");

  const std::string bad = ::testing::TempDir() + "bad_report_template.json";
  // Valid JSON whose 1 is a number and not a boolean. The message must carry the file's path,
  // which the parser alone cannot know, in front of the key.
  std::ofstream(bad) << R"({"printIfEmpty": 1})";
  EXPECT_EQ(
      MessageOf([&] { LoadReportTemplate(bad); }),
      "La plantilla de informe '" + bad + "': la clave 'printIfEmpty' debe ser verdadero o falso");
  std::remove(bad.c_str());
}

}  // namespace
