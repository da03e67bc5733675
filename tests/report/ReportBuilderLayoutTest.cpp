// Laying out one band: wrapping, stretching, shifting, pictures and the items made.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <cmath>
#include <string>
#include <vector>

#include "ReportBuilderTestSupport.h"

namespace {

// The plan report's page header: a company name that takes the band's height, the NIT and
// two title lines below it that move only when something grows into them.
ReportTemplate CompanyHeaderTemplate() {
  // Spans 3 to 8 mm in the band and 40 to 160 mm across. Those two extents decide which of the
  // other objects a longer name runs into.
  ReportObject name = TextObject("Nombre", "", 40, 3, 120, 5);
  name.dataSet = "Empresa";
  name.dataField = "NAME";
  name.font.bold = true;
  name.stretch = ReportStretch::MaxHeight;
  // Starts at 8, exactly where a one-line name ends, so any growth of the name overlaps it.
  ReportObject nit = TextObject("Nit", "NIT: 900", 110, 8, 50, 4);
  nit.font.points = 8;
  nit.shift = ReportShift::WhenOverlap;
  // The NIT ends at 12, a hair below this top of 11.97. That overlap is part of the design and
  // must not count as growth: with a short name the title is expected to stay at 11.97.
  ReportObject title = TextObject("Titulo", "NOMINA - Plan Educacional'", 40, 11.97, 120, 4);
  title.font.points = 8;
  title.shift = ReportShift::WhenOverlap;
  title.stretch = ReportStretch::MaxHeight;
  ReportObject subtitle = TextObject("Subtitulo", "Plan Educacional", 40, 15.97, 120, 4);
  subtitle.font.points = 8;
  subtitle.shift = ReportShift::WhenOverlap;
  subtitle.stretch = ReportStretch::MaxHeight;
  ReportObject page = TextObject("Pagina", "Página", 170, 8, 26, 4);  // never moves
  // Begins at 165, to the right of the name's edge at 160, so the two never meet however many
  // lines the name takes.
  ReportObject aside = TextObject("AlLado", "Al lado", 165, 10, 30, 4);
  aside.shift = ReportShift::WhenOverlap;  // nothing above it grows into it
  ReportObject below = TextObject("Debajo", "Debajo", 165, 15, 30, 4);
  below.shift = ReportShift::Always;  // follows what moved above, wherever it is

  ReportBand header = Band("PageHeader1", ReportBandKind::PageHeader, 25,
                           {name, nit, title, subtitle, page, aside, below});
  header.canGrow = true;
  // A marker: its top on the page shows where the header really ended.
  ReportBand after =
      Band("Despues", ReportBandKind::Summary, 5, {TextObject("Despues", "Después", 0, 0, 50, 5)});
  return LetterTemplate({header, after});
}

// A company name and the number of lines it should take in the 120 mm bold text object.
struct CompanyCase {
  std::string name;
  std::string company;
  size_t lines;
};

class ReportBuilderStretchTest : public ReportBuilderTest,
                                 public ::testing::WithParamInterface<CompanyCase> {};

TEST_P(ReportBuilderStretchTest, LongCompanyNameGrowsTheHeaderAndPushesWhatItOverlaps) {
  // BuildReport gets a bare pointer, so the dataset has to stay alive in this variable during the
  // build.
  auto company = NamesDataSet({GetParam().company});
  const PreparedReport report =
      BuildReport(CompanyHeaderTemplate(), {{{"Empresa", company.get()}}});
  ASSERT_EQ(report.pages.size(), 1u);
  const PreparedPage& page = report.pages[0];
  const PreparedText& name = OnlyText(page, "Nombre");
  // The formulas below are built on this line count. If another font is substituted and the text
  // wraps differently, the test stops here and not at a puzzling position.
  ASSERT_EQ(name.lines.size(), GetParam().lines);

  // The expected positions come from the measured line height, so they do not depend on exact font
  // metrics. With 4 mm lines, two lines end at 3 + 8 = 11 and grown is 3; three lines end at 15
  // and grown is 7.
  const double nameBottom = 3 + std::max(5.0, name.lineHeight * double(name.lines.size()));
  const double grown = std::max(0.0, nameBottom - 8);  // how far the name reaches below 8
  // The subtitle is the lowest object, with 4 mm of design height. With 4 mm lines a growth of 3
  // needs 22.97 and the band stays at 25, while a growth of 7 needs 26.97 and the band grows.
  const double bandHeight = std::max(25.0, 15.97 + grown + 4);
  // The page's top margin; the header is the first band under it.
  const double top = 10;  // the band's top on the page
  EXPECT_NEAR(OnlyText(page, "Nit").rect.top, top + 8 + grown, 1e-9);
  EXPECT_NEAR(OnlyText(page, "Titulo").rect.top, top + 11.97 + grown, 1e-9);
  EXPECT_NEAR(OnlyText(page, "Subtitulo").rect.top, top + 15.97 + grown, 1e-9);
  // Lies outside the name's width like AlLado, but its shift is Always, so it moves by the same
  // distance as the pushed objects.
  EXPECT_NEAR(OnlyText(page, "Debajo").rect.top, top + 15 + grown, 1e-9);
  EXPECT_DOUBLE_EQ(OnlyText(page, "Pagina").rect.top, top + 8);
  EXPECT_DOUBLE_EQ(OnlyText(page, "AlLado").rect.top, top + 10);
  // Max-height objects reach the band's bottom; the next band starts below it.
  EXPECT_NEAR(name.rect.height, bandHeight - 3, 1e-9);
  // Takes the room that is left: 25 - 15.97 = 9.03 when nothing moves, and just its 4 mm of design
  // height once the band has had to grow for it.
  EXPECT_NEAR(OnlyText(page, "Subtitulo").rect.height, bandHeight - 15.97 - grown, 1e-9);
  EXPECT_DOUBLE_EQ(OnlyText(page, "Nit").rect.height, 4);
  EXPECT_NEAR(OnlyText(page, "Despues").rect.top, top + bandHeight, 1e-9);
}

// The three names cover the three outcomes: no movement, a push that the spare room of the band
// absorbs, and a push that makes the band taller. The spare room is 25 - 19.97 = 5.03 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBuilderStretchTest,
    ::testing::Values(CompanyCase{"ShortNameMovesNothing", "EMPRESA DE PRUEBA S.A.S.", 1},
                      CompanyCase{"TwoLinesPushTheNitAndTitles",
                                  "COOPERATIVA MULTIACTIVA DE TRABAJADORES DE LA EDUCACION DEL "
                                  "DEPARTAMENTO",
                                  2},
                      CompanyCase{
                          "ThreeLinesAlsoGrowTheBand",
                          "COOPERATIVA MULTIACTIVA DE TRABAJADORES DE LA EDUCACION DEL "
                          "DEPARTAMENTO DEL VALLE DEL CAUCA Y DE LOS MUNICIPIOS VECINOS DE LA "
                          "REGION PACIFICA",
                          3}),
    [](const auto& info) { return info.param.name; });

class ReportBuilderBandTest : public ReportBuilderTest {};

TEST_F(ReportBuilderBandTest, ActualStretchGrowsTheRecordsBand) {
  // The second name is two words of 40 letters, each wider than the 30 mm object, so they are cut
  // as well as wrapped.
  auto data = NamesDataSet({"Ana", std::string(40, 'x') + " " + std::string(40, 'y'), "Eva"});
  ReportObject name = TextObject("Nombre", "", 0, 2, 30, 5);
  name.dataSet = "Datos";
  name.dataField = "NAME";
  // Actual sizes the object to its own lines, whereas MaxHeight would run it to the bottom of the
  // band.
  name.stretch = ReportStretch::Actual;
  ReportObject after = TextObject("Fijo", "fijo", 40, 6, 20, 4);  // never shifts
  ReportBand master = Band("Datos1", ReportBandKind::MasterData, 10, {name, after});
  master.dataSet = "Datos";
  const PreparedReport report = BuildReport(LetterTemplate({master}), {{{"Datos", data.get()}}});

  ASSERT_EQ(report.pages.size(), 1u);
  const auto names = TextsNamed(report.pages[0], "Nombre");
  const auto fixed = TextsNamed(report.pages[0], "Fijo");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_DOUBLE_EQ(names[0]->rect.height, 5);  // never below the design height
  // At about 4 mm a line, two lines from 2 would end near 10 and might still fit the design
  // height; more than two make sure that the band has to grow.
  ASSERT_GT(names[1]->lines.size(), 2u);
  const double grownHeight = names[1]->lineHeight * double(names[1]->lines.size());
  EXPECT_NEAR(names[1]->rect.height, grownHeight, 1e-9);
  // The margin of 10, the first record's ungrown band of 10 and the object's own offset of 2.
  EXPECT_DOUBLE_EQ(names[1]->rect.top, 22);
  // The second band starts at 20 and is as high as its content, 2 + grownHeight; the 3 mm that the
  // design leaves below the name are not added again. The last 2 is the object's offset in the
  // third band.
  EXPECT_NEAR(names[2]->rect.top, 20 + 2 + grownHeight + 2, 1e-9);
  // 20 + 6: the neighbour keeps its place and height although the object beside it has grown.
  EXPECT_DOUBLE_EQ(fixed[1]->rect.top, 26);
  EXPECT_DOUBLE_EQ(fixed[1]->rect.height, 4);
}

// Builds one band with a text, a line and a shape and checks the exact list of items, whose order
// is the band's box first and then the objects in design order.
TEST_F(ReportBuilderBandTest, BandBoxThenEachObjectAtTheBandsPlace) {
  ReportObject text = TextObject("Texto", "Hola", 5, 2, 40, 5);
  text.frame.bottom = true;
  text.hAlign = ReportHAlign::Right;
  text.vAlign = ReportVAlign::Center;
  // The height is not set: the line is expected to be level, with both ends at the same y.
  ReportObject line;
  line.kind = ReportObjectKind::Line;
  line.left = 0;
  line.top = 9;
  // The full printable width: 215.9 less two margins of 10.
  line.width = 195.9;
  line.penWidth = 0.8;
  line.penColor = clNavy;
  ReportObject shape;
  shape.kind = ReportObjectKind::Shape;
  shape.left = 50;
  shape.top = 1;
  shape.width = 10;
  shape.height = 3;
  shape.fill = clRed;
  ReportBand band = Band("Resumen", ReportBandKind::Summary, 11, {text, line, shape});
  band.fill = 15000804;
  band.frame.left = band.frame.top = band.frame.right = band.frame.bottom = true;
  const PreparedReport report = BuildReport(LetterTemplate({band}), {});

  ASSERT_EQ(report.pages.size(), 1u);
  const auto& items = report.pages[0].items;
  // Three objects and a band give five items, because the framed text makes two, a box and the
  // text itself.
  ASSERT_EQ(items.size(), 5u);
  // std::get throws when the item is of another kind, so these accesses also check the order of
  // the list.
  const auto& bandBox = std::get<PreparedBox>(items[0]);
  EXPECT_DOUBLE_EQ(bandBox.rect.left, 10);
  EXPECT_DOUBLE_EQ(bandBox.rect.top, 10);
  EXPECT_NEAR(bandBox.rect.width, 195.9, 1e-9);
  EXPECT_DOUBLE_EQ(bandBox.rect.height, 11);
  EXPECT_EQ(bandBox.fill, 15000804);
  EXPECT_TRUE(bandBox.frame.left && bandBox.frame.bottom);
  // The text's box comes directly before its text, at 10 + 5 = 15, and shows only the side that
  // was asked for.
  const auto& textBox = std::get<PreparedBox>(items[1]);
  EXPECT_DOUBLE_EQ(textBox.rect.left, 15);
  EXPECT_TRUE(textBox.frame.bottom && !textBox.frame.top);
  const auto& prepared = std::get<PreparedText>(items[2]);
  EXPECT_EQ(Joined(prepared), "Hola");
  EXPECT_DOUBLE_EQ(prepared.rect.top, 12);
  EXPECT_EQ(prepared.hAlign, ReportHAlign::Right);
  EXPECT_EQ(prepared.vAlign, ReportVAlign::Center);
  // Band positions become page positions by adding the margin: y is 10 + 9 = 19 and the right end
  // is 10 + 195.9 = 205.9.
  const auto& drawn = std::get<PreparedLine>(items[3]);
  EXPECT_DOUBLE_EQ(drawn.x1, 10);
  EXPECT_DOUBLE_EQ(drawn.y1, 19);
  EXPECT_NEAR(drawn.x2, 205.9, 1e-9);
  EXPECT_DOUBLE_EQ(drawn.y2, 19);
  EXPECT_DOUBLE_EQ(drawn.width, 0.8);
  EXPECT_EQ(drawn.color, clNavy);
  const auto& filled = std::get<PreparedBox>(items[4]);
  EXPECT_DOUBLE_EQ(filled.rect.left, 60);
  EXPECT_DOUBLE_EQ(filled.rect.top, 11);
  EXPECT_EQ(filled.fill, clRed);
}

// A header with the company's logo beside its name.
struct PictureCase {
  std::string name;
  // A Variant, so that a null field and an empty one can be told apart as input; both are expected
  // to draw nothing.
  Variant logo;
  bool drawn;
};

class ReportBuilderPictureTest : public ReportBuilderTest,
                                 public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ReportBuilderPictureTest, LogoComesFromTheBinaryFieldOrNotAtAll) {
  DataPacket packet;
  packet.fields = {{"NOM_EMPR", TFieldType::ftString, 60, false},
                   {"BMP_REPO", TFieldType::ftBlob, 0, false}};
  // One row across the two fields, in the order they are declared: the name, then the picture.
  packet.values = {Text("Empresa"), GetParam().logo};
  TClientDataSet company(nullptr);
  company.setData(packet);
  ReportObject logo;
  logo.name = "Logo";
  logo.kind = ReportObjectKind::Picture;
  // Left and top keep their defaults, which puts the logo in the corner of the band; 40 x 25
  // covers the header's full height.
  logo.width = 40;
  logo.height = 25;
  logo.dataSet = "Empresa";
  logo.dataField = "BMP_REPO";
  logo.centerPicture = true;
  ReportObject name = TextObject("Nombre", "", 40, 3, 120, 5);
  name.dataSet = "Empresa";
  name.dataField = "NOM_EMPR";
  ReportBand header = Band("Cabecera", ReportBandKind::PageHeader, 25, {logo, name});
  const PreparedReport report = BuildReport(LetterTemplate({header}), {{{"Empresa", &company}}});

  ASSERT_EQ(report.pages.size(), 1u);
  const auto pictures = ItemsOf<PreparedPicture>(report.pages[0]);
  if (GetParam().drawn) {
    ASSERT_EQ(pictures.size(), 1u);
    // Held in a variable of its own because raw is bound to what its bytes() gives and is read on
    // the lines after.
    const AnsiString logoBytes = GetParam().logo.toAnsi();
    const std::string& raw = logoBytes.bytes();
    // Compares the whole content, zero bytes included, so a conversion that stops at the first
    // zero would be noticed.
    EXPECT_EQ(pictures[0]->bytes, std::vector<uint8_t>(raw.begin(), raw.end()));
    EXPECT_TRUE(pictures[0]->center);
    EXPECT_EQ(pictures[0]->name, "Logo");
    EXPECT_DOUBLE_EQ(pictures[0]->rect.left, 10);
    EXPECT_DOUBLE_EQ(pictures[0]->rect.height, 25);
  } else {
    EXPECT_TRUE(pictures.empty());
  }
  // The name is the one other item, so a logo that is not drawn leaves no empty box or placeholder
  // behind.
  EXPECT_EQ(report.pages[0].items.size(), pictures.size() + 1);
  // 10 + 40: the name keeps its place whether or not there is a logo beside it.
  EXPECT_DOUBLE_EQ(OnlyText(report.pages[0], "Nombre").rect.left, 50);
  EXPECT_DOUBLE_EQ(OnlyText(report.pages[0], "Nombre").rect.top, 13);
}

// The length of 11 must be given for the first case, as the string contains zero bytes; without it
// the constructor would stop after 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBuilderPictureTest,
    ::testing::Values(
        PictureCase{"BytesOfThePicture",
                    Variant::fromAnsiBytes(std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)), true},
        PictureCase{"EmptyFieldDrawsNothing", Variant::fromAnsiBytes(""), false},
        PictureCase{"NullFieldDrawsNothing", Variant::Null(), false}),
    [](const auto& info) { return info.param.name; });

struct WrapCase {
  std::string name;
  std::string text;
  double width;
  bool wordWrap;
  std::vector<std::string> lines;  // empty with `minLines`: only checked to fit and join
  // Selects the kind of check: 0, the default when a case leaves it out, compares the lines
  // exactly, and any other value is a lower bound for texts whose breaks depend on the font.
  size_t minLines = 0;
};

class ReportBuilderWrapTest : public ReportBuilderTest,
                              public ::testing::WithParamInterface<WrapCase> {};

// Width in millimetres of a line at the builder's reference resolution, 1200 dpi.
double LineWidthMm(const std::string& line, const ReportFont& font) {
  QFont f(QString::fromStdString(font.family));
  // Points to pixels at 1200 dpi: 10 pt is 10 / 72 x 1200 = 166.67, rounded to 167.
  f.setPixelSize(static_cast<int>(std::lround(font.points / 72 * 1200)));
  // Hinting would round the advances to the pixel grid, and the sum could then differ from the
  // width the line was broken at.
  f.setHintingPreference(QFont::PreferNoHinting);
  // Pixels back to millimetres. Only the family and size of the font went into f, so the result
  // holds for regular text.
  return QFontMetricsF(f).horizontalAdvance(QString::fromStdString(line)) / 1200 * 25.4;
}

TEST_P(ReportBuilderWrapTest, TextIsLaidOutInLinesWithinTheWidth) {
  const WrapCase& c = GetParam();
  ReportObject text = TextObject("Texto", "", 0, 0, c.width, 5);
  text.dataSet = "Datos";
  text.dataField = "NAME";
  text.wordWrap = c.wordWrap;
  ReportBand band = Band("Datos1", ReportBandKind::MasterData, 5, {text});
  band.dataSet = "Datos";
  auto data = NamesDataSet({c.text});
  const PreparedReport report = BuildReport(LetterTemplate({band}), {{{"Datos", data.get()}}});
  // An empty text still has to yield an item here, one whose list of lines is empty.
  const PreparedText& laid = OnlyText(report.pages.at(0), "Texto");

  // Arial 10 pt: about 4 mm from one line to the next.
  EXPECT_GT(laid.lineHeight, 3.5);
  EXPECT_LT(laid.lineHeight, 4.5);
  std::vector<std::string> lines;
  for (const auto& line : laid.lines) lines.push_back(line.toUtf8());
  if (c.minLines == 0) {
    EXPECT_EQ(lines, c.lines);
    return;
  }
  EXPECT_GE(lines.size(), c.minLines);
  std::string joined;
  // A break at a blank swallows the blank, so it is put back when joining; the pieces of a single
  // cut word are joined with nothing between them.
  const bool byWords = c.text.find(' ') != std::string::npos;
  for (const auto& line : lines) {
    EXPECT_LE(LineWidthMm(line, text.font), c.width) << line;
    joined += (joined.empty() || !byWords ? "" : " ") + line;
  }
  // Shows that no character was lost or doubled at a break. This works for texts with single
  // blanks, which is what the long cases use.
  EXPECT_EQ(joined, c.text);
}

// A carriage return with line feed counts as one break, so Uno, Dos and Tres come out without an
// empty line between them. The uncut case is far wider than its 10 mm and must still stay on one
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBuilderWrapTest,
    ::testing::Values(
        WrapCase{"ShortTextIsOneLine", "Plan Educacional", 100, true, {"Plan Educacional"}},
        WrapCase{"EmptyTextHasNoLines", "", 100, true, {}},
        WrapCase{"LineBreaksStartNewLines", "Uno\r\nDos\nTres", 100, true, {"Uno", "Dos", "Tres"}},
        WrapCase{"LeadingBlanksAreKept", "  - ", 100, true, {"  - "}},
        WrapCase{"WithoutWrapTheLineStaysWhole",
                 "Beneficiario del plan educacional",
                 10,
                 false,
                 {"Beneficiario del plan educacional"}},
        WrapCase{"LongTextWrapsAtBlanks",
                 "Trabajador de planta con beneficiario inscrito en el plan educacional de la "
                 "empresa para el periodo",
                 40,
                 true,
                 {},
                 4},
        WrapCase{"WordWiderThanTheLineIsCut", "Supercalifragilisticoespialidoso", 12, true, {}, 3}),
    [](const auto& info) { return info.param.name; });

}  // namespace
