// The outputs of a prepared report read back: the PDF through poppler's tools (pages,
// paper, text positions, embedded fonts, colours), the JPEG images through QImage, the
// printer through Qt's PDF printer. And the clear errors of paths that cannot be written.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

#include "platform/report/ReportOutput.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "tests/support/ProcessLocale.h"

namespace {

// Each of the three channels holds 228 (228 * 65536 + 228 * 256 + 228 gives this number), so the
// value reads the same in either channel order and ExpectGrey can test every channel against 228.
constexpr TColor kBandGrey = 15000804;  // red, green and blue 228
// A point is 1/72 inch, so 612 points come to 215.9 mm. PdfWords uses this to bring poppler's
// coordinates into the millimetres in which SampleReport places its items.
constexpr double kMmPerPoint = 25.4 / 72;

// Encodes a plain red image in memory, with no file involved. BMP keeps the colour exactly, so any
// other shade read back later comes from the output and not from this input.
std::vector<uint8_t> RedPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 0));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The rectangle is left, top, width and height in millimetres. The line height is 1.15 times the
// font size: 10 pt gives 10 * 0.3528 * 1.15 = 4.06 mm, so a 10 mm frame holds two such lines and a
// 5 mm frame only one. The position checks further down rely on this factor.
PreparedText Text(std::string name, std::vector<std::string> lines, ReportRect rect, double points,
                  ReportHAlign hAlign = ReportHAlign::Left, ReportVAlign vAlign = ReportVAlign::Top,
                  bool bold = false) {
  PreparedText text;
  text.name = std::move(name);
  for (const auto& line : lines) text.lines.push_back(UnicodeString::fromUtf8(line));
  text.rect = rect;
  text.lineHeight = points * kMmPerPoint * 1.15;
  text.font.family = "Arial";
  text.font.points = points;
  text.font.bold = bold;
  text.hAlign = hAlign;
  text.vAlign = vAlign;
  return text;
}

// Three Letter pages with what the plan report draws: a logo, a grey framed band with its
// headings, right-aligned labels, a clipped two-line text, a rule.
PreparedReport SampleReport(size_t pages = 3) {
  PreparedReport report;
  report.name = "PlanEducacional";
  const std::vector<uint8_t> logo = RedPicture(40, 20);
  for (size_t i = 1; i <= pages; ++i) {
    PreparedPage page;
    PreparedPicture picture;
    picture.rect = {10, 10, 40, 25};  // a 2:1 picture: 40 by 20 mm, 2.5 mm below the top
    picture.bytes = logo;
    picture.center = true;
    page.items.push_back(picture);
    // The same 2:1 picture in a square frame, with the centre flag left at its default. The PDF
    // test expects it to fill the whole 30 by 30 mm, unlike the logo above.
    PreparedPicture stretched;
    stretched.rect = {150, 150, 30, 30};
    stretched.bytes = logo;
    page.items.push_back(stretched);
    // The page number is the only thing that differs between pages. It stands after a space, so
    // "Página:" is a word of its own and can be looked up unchanged on every page.
    page.items.push_back(Text("SysMemo1", {"Página: " + std::to_string(i)}, {180, 18, 26, 4}, 6,
                              ReportHAlign::Left, ReportVAlign::Center, true));
    page.items.push_back(Text("Memo1", {"NOMINA - Plan Educacional'"}, {50, 22, 120, 4}, 8,
                              ReportHAlign::Left, ReportVAlign::Top, true));
    PreparedBox band;
    // The width is the 215.9 mm of Letter paper less 10 mm on each side, so the band ends at 205.9
    // like the rule below. It covers 40 to 53 mm down and comes before the two headings that lie
    // on it at 42 to 47 mm, so that painting in list order leaves them visible.
    band.rect = {10, 40, 195.9, 13};
    band.fill = kBandGrey;
    band.frame = ReportFrame{true, true, true, true, 0.26, clBlack};
    page.items.push_back(band);
    page.items.push_back(Text("Memo11", {"Identificación"}, {14, 42, 24, 5}, 10,
                              ReportHAlign::Center, ReportVAlign::Top, true));
    page.items.push_back(Text("Memo13", {"Nombre"}, {60, 42, 140, 5}, 10));
    // The right edge of this frame is 18 + 21 = 39 mm, the xMax that the RightAligned case
    // expects.
    page.items.push_back(Text("Memo9", {"Beneficiario"}, {18, 60, 21, 5}, 10, ReportHAlign::Right));
    page.items.push_back(Text("Memo20", {"Primera", "Segunda"}, {50, 70, 100, 10}, 10));
    // The second line would run from 94.06 to 98.1 mm while the frame ends at 95. The JPEG test
    // looks for ink just below that edge.
    page.items.push_back(Text("Memo21", {"Visible", "Recortada"}, {50, 90, 100, 5}, 10));
    page.items.push_back(PreparedLine{10, 110, 205.9, 110, 0.5, clBlack});
    report.pages.push_back(std::move(page));
  }
  return report;
}

// Runs a command-line tool to its end, with no time limit, and returns its standard output. A tool
// that does not start or that exits with an error marks the test as failed, but the output is
// still returned, since the fatal ASSERT macros cannot be used in a function that returns a value.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

struct Word {
  QString text;
  double xMin, yMin, xMax, yMax;  // millimetres from the paper's top-left corner
};

// The words of each page as pdftotext -bbox gives them.
std::vector<std::vector<Word>> PdfWords(const QString& pdf) {
  const QString html = RunTool("pdftotext", {"-bbox", pdf, "-"});
  std::vector<std::vector<Word>> pages;
  // The first alternative marks the start of a page and captures nothing; the second captures the
  // four box edges and the text. Matches come in document order, so each word belongs to the page
  // started last, and a page without words still gets its empty entry.
  static const QRegularExpression word(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto match = it.next();
    if (match.captured(0) == "<page ") {
      pages.emplace_back();
      continue;
    }
    QString text = match.captured(5);
    text.replace("&apos;", "'").replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">");
    // The ampersand is decoded last. Done earlier, an escaped "&amp;lt;" would become "&lt;" and
    // then wrongly "<".
    text.replace("&amp;", "&");
    pages.back().push_back(Word{text, match.captured(1).toDouble() * kMmPerPoint,
                                match.captured(2).toDouble() * kMmPerPoint,
                                match.captured(3).toDouble() * kMmPerPoint,
                                match.captured(4).toDouble() * kMmPerPoint});
  }
  return pages;
}

// Returns the first word with exactly this text, or null when there is none. The pointer leads
// into the given vector, so it is valid only while that vector lives and is not changed.
const Word* FindWord(const std::vector<Word>& words, const QString& text) {
  for (const Word& word : words)
    if (word.text == text) return &word;
  return nullptr;
}

// The cast drops the fraction, which picks the pixel that contains the point: 150 mm at 100 dpi is
// 590.55, so column 590.
QColor PixelAtMm(const QImage& image, double dotsPerMm, double xMm, double yMm) {
  return image.pixelColor(static_cast<int>(xMm * dotsPerMm), static_cast<int>(yMm * dotsPerMm));
}

// The rows, in millimetres, between which the mostly dark pixels of a rectangle lie.
std::pair<double, double> InkRows(const QImage& image, double dotsPerMm, ReportRect area) {
  // Both stay at -1 when no pixel is darker than 128, and the result then starts below zero, which
  // callers can test. The grey of the band, at 228, does not count as ink.
  int first = -1, last = -1;
  for (int y = static_cast<int>(area.top * dotsPerMm);
       y < static_cast<int>((area.top + area.height) * dotsPerMm); ++y)
    for (int x = static_cast<int>(area.left * dotsPerMm);
         x < static_cast<int>((area.left + area.width) * dotsPerMm); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        // Rows are visited from top to bottom, so the first hit fixes the upper edge and the
        // latest one moves the lower edge. The result adds one to the last row to give its bottom
        // side: rows 10 to 12 measure three rows, not two.
        if (first < 0) first = y;
        last = y;
      }
  return {first / dotsPerMm, (last + 1) / dotsPerMm};
}

// The caller picks the tolerance: 1 for the page rendered to PNG, 4 for the JPEG, whose
// compression shifts colours a little.
void ExpectGrey(const QColor& colour, int tolerance) {
  EXPECT_NEAR(colour.red(), 228, tolerance);
  EXPECT_NEAR(colour.green(), 228, tolerance);
  EXPECT_NEAR(colour.blue(), 228, tolerance);
}

void ExpectRed(const QColor& colour) {
  EXPECT_GE(colour.red(), 250);
  EXPECT_LE(colour.green(), 5);
  EXPECT_LE(colour.blue(), 5);
}

class ReportOutputPdf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    App().Initialize();
    folder_ = new QTemporaryDir;
    pdf_ = folder_->filePath("plan.pdf");
    const ColombianProcessLocale clerks;  // as the host writes it
    ExportReportPdf(SampleReport(), pdf_.toStdString(),
                    PdfExportSettings{"Plan Educacional", "Yanuva by Tesmira", "Planes", 95});
  }
  static void TearDownTestSuite() { delete folder_; }
  static QTemporaryDir* folder_;
  static QString pdf_;
};
QTemporaryDir* ReportOutputPdf::folder_ = nullptr;
QString ReportOutputPdf::pdf_;

TEST_F(ReportOutputPdf, HasEveryPageOnLetterPaperAndTheTitle) {
  // The line break in the pattern right after the 3 keeps a count such as 30 from matching. The
  // page size is in points: 612 x 792 is 215.9 x 279.4 mm.
  const QString info = RunTool("pdfinfo", {pdf_});
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+3\n)"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Page size:\s+612 x 792 pts \(letter\))")))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Title:\s+Plan Educacional\n)")))
      << info.toStdString();
  // With -meta the tool prints the document's XMP metadata stream instead of the usual summary, so
  // these two texts have to be present in that stream.
  const QString meta = RunTool("pdfinfo", {"-meta", pdf_});
  EXPECT_TRUE(meta.contains("Yanuva by Tesmira")) << meta.toStdString();
  EXPECT_TRUE(meta.contains("Planes")) << meta.toStdString();
}

// The text of the XMP element `name` (its rdf:li) in the document's metadata stream.
QString XmpText(const QString& xmp, const QString& namespaceUri, const QString& name) {
  QXmlStreamReader reader(xmp);
  bool inside = false;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.namespaceUri() == namespaceUri && reader.name() == name)
      inside = true;
    else if (inside && reader.isStartElement() && reader.name() == u"li")
      return reader.readElementText();
  }
  return QString();
}

// Characters that XML gives a meaning to, in the title and the subject, read back as given.
TEST(ReportOutputPdfMetadata, TitleAndSubjectWithMarkupCharactersReadBackAsGiven) {
  App().Initialize();
  QTemporaryDir folder;
  const QString pdf = folder.filePath("marcas.pdf");
  const std::string title = "Planes & <Becas> \"2024\"";
  const std::string subject = "Pagos < 5 & > 2 de Peña";
  ExportReportPdf(SampleReport(), pdf.toStdString(),
                  PdfExportSettings{title, "Yanuva & Cía", subject, 95});
  const QString info = RunTool("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QString::fromStdString("Title:           " + title + "\n")))
      << info.toStdString();
  const QString meta = RunTool("pdfinfo", {"-meta", pdf});
  const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
  EXPECT_EQ(XmpText(meta, dc, "title").toStdString(), title) << meta.toStdString();
  EXPECT_EQ(XmpText(meta, dc, "description").toStdString(), subject) << meta.toStdString();
  EXPECT_EQ(XmpText(meta, dc, "creator").toStdString(), "Yanuva & Cía");
}

// One word and where it should lie. Most cases check only the edge that their alignment fixes and
// set the other horizontal values to -1, which skips them; yMin is compared in every case. The
// name becomes the suffix of the test's name.
struct PlacedWord {
  const char* name;
  const char* word;
  // Millimetres; a negative value is not checked.
  double xMin, xMax, xCentre, yMin;
};

class ReportOutputPdfWords : public ReportOutputPdf,
                             public ::testing::WithParamInterface<PlacedWord> {};

TEST_P(ReportOutputPdfWords, LandsAtItsPlaceOnEveryPage) {
  const PlacedWord& expected = GetParam();
  const auto pages = PdfWords(pdf_);
  ASSERT_EQ(pages.size(), 3u);
  for (const auto& words : pages) {
    const Word* word = FindWord(words, QString::fromUtf8(expected.word));
    // Fatal, because the checks below read through the pointer.
    ASSERT_NE(word, nullptr) << expected.word;
    constexpr double kTolerance = 0.5;
    if (expected.xMin >= 0) {
      EXPECT_NEAR(word->xMin, expected.xMin, kTolerance);
    }
    if (expected.xMax >= 0) {
      EXPECT_NEAR(word->xMax, expected.xMax, kTolerance);
    }
    if (expected.xCentre >= 0) {
      EXPECT_NEAR((word->xMin + word->xMax) / 2, expected.xCentre, kTolerance);
    }
    EXPECT_NEAR(word->yMin, expected.yMin, kTolerance);
  }
}

// The expected values follow from the frames in SampleReport. "Identificación" is centred in a
// frame from 14 mm that is 24 wide, so its middle is 14 + 12 = 26; "Segunda" starts one line of
// 4.06 mm below the frame's top at 70, so at 74.06.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReportOutputPdfWords,
    ::testing::Values(PlacedWord{"LeftAligned", "Nombre", 60, -1, -1, 42},
                      PlacedWord{"Centred", "Identificación", -1, -1, 26, 42},
                      PlacedWord{"RightAligned", "Beneficiario", -1, 39, -1, 60},
                      // 6 pt at 1.15 leaves (4 - 2.43) mm of room: the line sits 0.78 mm down.
                      PlacedWord{"CentredVertically", "Página:", 180, -1, -1, 18.78},
                      PlacedWord{"WithTheApostrophe", "Educacional'", -1, -1, -1, 22},
                      PlacedWord{"SecondLine", "Segunda", 50, -1, -1,
                                 70 + 10 * kMmPerPoint * 1.15}),
    [](const auto& info) { return std::string(info.param.name); });

// Placement alone would not reveal a wrong font size, as a left-aligned word keeps its left and
// top edges at any size. The limits of 3.3 and 4.2 mm are about 0.94 and 1.19 em.
TEST_F(ReportOutputPdf, TenPointTextIsAboutThreeAndAHalfMillimetresTall) {
  const auto pages = PdfWords(pdf_);
  const Word* word = FindWord(pages.front(), "Nombre");
  ASSERT_NE(word, nullptr);
  // The em is 3.53 mm; poppler's box spans the font's ascent and descent (about 1.1 em).
  EXPECT_GT(word->yMax - word->yMin, 3.3);
  EXPECT_LT(word->yMax - word->yMin, 4.2);
}

// The sample asks for Arial; the PDF is expected to carry Liberation Sans, which has the same
// character widths, in both weights used.
TEST_F(ReportOutputPdf, EmbedsLiberationSansRegularAndBold) {
  // The tool prints a row of column titles and a row of dashes before the fonts, and mid(2) drops
  // both.
  const QStringList rows = RunTool("pdffonts", {pdf_}).split('\n', Qt::SkipEmptyParts).mid(2);
  std::map<QString, bool> embedded;
  for (const QString& row : rows) {
    const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
    const QString name = columns.front().section('+', -1);  // without a subset prefix
    // The embedded flag is the first of three yes/no columns that stand before the object number.
    // Requiring two more flags and then digits after the "yes" keeps a row with "no yes yes 12"
    // from passing on its second flag.
    embedded[name] = row.contains(QRegularExpression(R"(\byes\s+(yes|no)\s+(yes|no)\s+\d+)"));
  }
  EXPECT_TRUE(embedded.count("LiberationSans")) << RunTool("pdffonts", {pdf_}).toStdString();
  EXPECT_TRUE(embedded.count("LiberationSans-Bold")) << RunTool("pdffonts", {pdf_}).toStdString();
  for (const auto& [name, isEmbedded] : embedded) EXPECT_TRUE(isEmbedded) << name.toStdString();
}

TEST_F(ReportOutputPdf, PaintsTheBandGreyAndThePictureInProportion) {
  const QString artefacts = QStringLiteral(YANUVA_TEST_ARTEFACTS);
  // The tool does not create folders itself. The image goes to the artefacts folder and not to a
  // temporary one, so it can still be looked at after the run.
  QDir().mkpath(artefacts);
  const QString stem = artefacts + "/report-output-page1";
  // Renders page 1 alone at 100 dpi. Without -singlefile the tool would add a page number to the
  // name, and stem + ".png" would not be found.
  RunTool("pdftoppm", {"-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile", pdf_, stem});
  const QImage page(stem + ".png");
  ASSERT_FALSE(page.isNull());
  const double dotsPerMm = 100 / 25.4;
  // This point is inside the band but below its headings, whose frames end at 47 mm, so no letter
  // can darken it.
  ExpectGrey(PixelAtMm(page, dotsPerMm, 150, 50), 1);
  ExpectRed(PixelAtMm(page, dotsPerMm, 30, 22));                    // centre of the logo
  // The logo's frame starts at 10 mm but the picture, kept in proportion, only at 12.5, so 11 mm
  // down must still be white paper.
  EXPECT_GE(qGray(PixelAtMm(page, dotsPerMm, 30, 11).rgb()), 250);  // above the fitted logo
  // One millimetre inside the bottom-left corner of the frame. In proportion the picture would be
  // only 15 mm tall and would not reach this far from a start at the top or in the middle.
  ExpectRed(PixelAtMm(page, dotsPerMm, 151, 179));                  // stretched to its frame
}

class ReportOutputJpeg : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  QTemporaryDir folder_;
};

TEST_F(ReportOutputJpeg, WritesOneNumberedFilePerPageOrOneFileForOnePage) {
  struct Case {
    size_t pages;
    std::vector<std::string> names;
  };
  for (const Case& c :
       {Case{1, {"plan.jpg"}}, Case{3, {"plan_1.jpg", "plan_2.jpg", "plan_3.jpg"}}}) {
    // A folder for each case, because the files in it are counted at the end: the names returned
    // must be exact and in page order, and nothing else may lie beside them.
    QTemporaryDir folder;
    const auto written =
        ExportReportJpeg(SampleReport(c.pages), folder.path().toStdString(), "plan");
    std::vector<std::string> expected;
    for (const auto& name : c.names)
      expected.push_back(folder.filePath(QString::fromStdString(name)).toStdString());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), static_cast<qsizetype>(c.pages));
  }
}

class ReportOutputJpegDpi : public ReportOutputJpeg, public ::testing::WithParamInterface<int> {};

TEST_P(ReportOutputJpegDpi, ScalesThePageAndItsTextsWithTheResolution) {
  const int dpi = GetParam();
  const auto written =
      ExportReportJpeg(SampleReport(1), folder_.path().toStdString(), "plan", 95, dpi);
  const QImage image(QString::fromStdString(written.at(0)));
  ASSERT_FALSE(image.isNull());
  const double dotsPerMm = dpi / 25.4;
  // Letter at 100 dpi is 850 x 1100 pixels, and at 300 dpi 2550 x 3300.
  EXPECT_EQ(image.size(), QSize(qRound(215.9 * dotsPerMm), qRound(279.4 * dotsPerMm)));
  // The resolution stored in the file itself. The tolerance of 40 dots per metre is about 1 dpi.
  EXPECT_NEAR(image.dotsPerMeterX(), dpi / 0.0254, 40);
  EXPECT_GE(qGray(image.pixel(2, 2)), 250);  // white paper
  EXPECT_GE(qGray(PixelAtMm(image, dotsPerMm, 100, 200).rgb()), 250);
  ExpectGrey(PixelAtMm(image, dotsPerMm, 150, 50), 4);
  // "Beneficiario" at 10 pt: its letters stand about 2.6 mm (0.73 em) above the baseline.
  const auto [top, bottom] = InkRows(image, dotsPerMm, {18, 60, 21, 5});
  EXPECT_NEAR(bottom - top, 2.6, 0.35);
  // The second line of a one-line frame is clipped away.
  const auto clipped = InkRows(image, dotsPerMm, {50, 95.2, 100, 5});
  // InkRows gives a negative start only when it met no dark pixel at all.
  EXPECT_LT(clipped.first, 0);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ReportOutputJpegDpi, ::testing::Values(100, 300),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

class ReportOutputPrinter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  QTemporaryDir folder_;
};

TEST_F(ReportOutputPrinter, PrintsTheChosenPagesOnTheReportsPaper) {
  struct Case {
    const char* name;
    int from, to;
    const char* pages;
  };
  // From and to count pages from 1, and 0 leaves the printer's range unset, so all three pages are
  // printed. The range 3 to 9 goes past the end of the report and is expected to give page 3
  // alone.
  for (const Case& c :
       {Case{"All", 0, 0, "3"}, Case{"SecondToLast", 2, 3, "2"}, Case{"PastTheEnd", 3, 9, "1"}}) {
    SCOPED_TRACE(c.name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder_.filePath(QString(c.name) + ".pdf"));
    // A4 is set on purpose: the file must still come out at 612 x 792 points, which shows that the
    // report's paper replaces the printer's.
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (c.from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
    }
    PrintReport(SampleReport(), printer);
    // The file is read while the printer object still exists, so PrintReport must have finished
    // the document by the time it returns.
    const QString info = RunTool("pdfinfo", {printer.outputFileName()});
    EXPECT_TRUE(info.contains(QRegularExpression(QString(R"(Pages:\s+%1\n)").arg(c.pages))))
        << info.toStdString();
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString();
  }
}

TEST_F(ReportOutputPrinter, WithoutADefaultPrinterSaysSo) {
  // With a default printer present the call below would put the sample on real paper.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  try {
    PrintReportOnDefaultPrinter(SampleReport());
    FAIL() << "printed without a printer";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message().toUtf8(), "No hay una impresora predeterminada");
  }
}

// Every output that cannot write its file says which one, and leaves what was there alone.
TEST(ReportOutputErrors, AnUnwritablePathGivesAClearMessageAndKeepsWhatWasThere) {
  App().Initialize();
  QTemporaryDir folder;
  // The name is taken by a folder, so no file of that name can be opened for writing; the second
  // path lies in a folder that is never created.
  QDir(folder.path()).mkdir("informe.pdf");  // a folder where the file should go
  const QString missing = folder.filePath("no-existe");
  const PreparedReport report = SampleReport(1);
  struct Case {
    const char* name;
    std::function<void()> write;
    QString path;
  };
  // The lambdas hold references to the locals above and run inside this test, while those still
  // live. The JPEG case expects plan.jpg without a number because the report has a single page.
  const std::vector<Case> cases = {
      {"PdfOverAFolder",
       [&] { ExportReportPdf(report, folder.filePath("informe.pdf").toStdString()); },
       folder.filePath("informe.pdf")},
      {"PdfInAMissingFolder", [&] { ExportReportPdf(report, (missing + "/a.pdf").toStdString()); },
       missing + "/a.pdf"},
      {"JpegInAMissingFolder", [&] { ExportReportJpeg(report, missing.toStdString(), "plan"); },
       missing + "/plan.jpg"},
      {"PrinterToAMissingFolder",
       [&] {
         QPrinter printer;
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(missing + "/b.pdf");
         PrintReport(report, printer);
       },
       missing + "/b.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.write();
      // Not fatal, so the remaining cases still run when one output unexpectedly succeeds.
      ADD_FAILURE() << "wrote " << c.path.toStdString();
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message().toUtf8(), "No se pudo escribir el archivo " + c.path.toStdString());
    }
  }
  // The folder in the way is still a folder, the missing one was not created to make room for the
  // file, and no other entry is listed beside them.
  EXPECT_TRUE(QFileInfo(folder.filePath("informe.pdf")).isDir());
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"informe.pdf"});
}

}  // namespace
