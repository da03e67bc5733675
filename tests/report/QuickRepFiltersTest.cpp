// The form-based report's export filters, each writing a small two-page report to a real
// file that is read back.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/report/QRCSVFilter.h"
#include "platform/report/QRHTMLFilter.h"
#include "platform/report/QRTextFilter.h"
#include "platform/vcl/Application.h"
#include "tests/support/ProcessLocale.h"

namespace {

// Exports one hand-made report of two pages through the text, CSV and HTML filters and checks the
// bytes each leaves on disk. Text and TwoPages place the content in millimetres with no report
// engine involved, and ReadBack returns the file undecoded, so encodings and line endings count.
// The last test covers destinations that cannot be written.
PreparedText Text(const char* name, const char* utf8, double left, double top) {
  PreparedText t;
  t.name = name;
  t.rect = {left, top, 30, 4};
  t.lines = {UnicodeString::fromUtf8(utf8)};
  t.lineHeight = 4;
  return t;
}

// Page 1: a heading line (two texts, the right one a hair lower), a line holding a comma
// and a quote; page 2: one text of two lines, a horizontal rule.
PreparedReport TwoPages() {
  PreparedReport report;
  report.name = "Planes";
  report.pages.resize(2);
  // The right-hand text is listed first and sits 0.2 mm lower, so filters that work by lines must
  // treat both as one line and order them from left to right.
  report.pages[0].items = {Text("Pagina", "Página: 1", 50.8, 10.2), Text("Titulo", "Plan", 10, 10),
                           Text("Valor", "1.234,50", 10, 20), Text("Dice", "Dijo \"sí\"", 45, 20)};
  PreparedText two = Text("Nota", "uno", 25.4, 15);
  two.lines.push_back(UnicodeString::fromUtf8("dos €"));
  report.pages[1].items = {PreparedLine{10, 30, 200, 30, 0.5, clBlack}, two};
  return report;
}

// Opened without text mode, so CR LF pairs reach the comparison unchanged.
std::string ReadBack(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll().toStdString();
}

class QuickRepFiltersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  std::string path(const char* name) const { return folder_.filePath(name).toStdString(); }
  QTemporaryDir folder_;
};

TEST_F(QuickRepFiltersTest, TextPutsEachPrintedLineAtItsColumnsPageByPage) {
  TQRTextFilter filter(nullptr);
  filter.Export(TwoPages(), path("planes.txt"));
  // Columns come out at ten to the inch: 10 mm gives 3.9, so column 4; 45 mm gives 17.7, so 18;
  // 50.8 mm gives 20. The form feed stands before the second page, and the horizontal rule leaves
  // no trace.
  EXPECT_EQ(ReadBack(folder_.filePath("planes.txt")),
            "    Plan            Página: 1\n"
            "    1.234,50      Dijo \"sí\"\n"
            "\f          uno dos €\n");
}

TEST_F(QuickRepFiltersTest, CsvQuotesWhatWouldSplitAField) {
  TQRCSVFilter filter(nullptr);
  ASSERT_EQ(filter.Separator, UnicodeString(u","));
  filter.Export(TwoPages(), path("planes.csv"));
  // The amount is quoted because it contains the separator, and inner quotes are doubled. The two
  // lines of one text become a single field joined by a space, and nothing marks the page change.
  EXPECT_EQ(ReadBack(folder_.filePath("planes.csv")),
            "Plan,Página: 1\r\n"
            "\"1.234,50\",\"Dijo \"\"sí\"\"\"\r\n"
            "uno dos €\r\n");
}

TEST_F(QuickRepFiltersTest, HtmlPlacesTextsInMillimetresInOneFileWithoutLinks) {
  TQRHTMLFilter filter(nullptr);
  filter.Export(TwoPages(), path("planes.html"));
  const std::string html = ReadBack(folder_.filePath("planes.html"));
  EXPECT_NE(html.find("<meta charset=\"UTF-8\">"), std::string::npos);
  EXPECT_NE(html.find("left:50.80mm;top:10.20mm;width:30.00mm;height:4.00mm;"), std::string::npos);
  EXPECT_NE(html.find(">Página: 1</div>"), std::string::npos);
  EXPECT_NE(html.find(">Dijo &quot;sí&quot;</div>"), std::string::npos);
  EXPECT_NE(html.find(">uno<br>dos €</div>"), std::string::npos);
  // Text sets no font, so these are default values.
  EXPECT_NE(html.find("font-family:'Arial';font-size:10pt;"), std::string::npos);
  EXPECT_NE(html.find("border-top:0.50mm solid #000000"), std::string::npos);
  EXPECT_EQ(html.find("<a "), std::string::npos);
  size_t pages = 0;
  // Each search resumes one character past the last hit, so every page is counted once.
  for (size_t at = html.find("class=\"page\""); at != std::string::npos;
       at = html.find("class=\"page\"", at + 1)) {
    ++pages;
  }
  EXPECT_EQ(pages, 2u);
}

TEST_F(QuickRepFiltersTest, EveryFilterWritesTheSameFileInTheClerksLocale) {
  PreparedReport report = TwoPages();
  std::get<PreparedText>(report.pages[0].items[0]).font.points = 10.5;
  struct FilterCase {
    const char* name;
    void (*write)(const PreparedReport&, const std::string&);
  };
  const FilterCase cases[] = {
      {"text", [](const PreparedReport& r,
                  const std::string& to) { TQRTextFilter(nullptr).Export(r, to); }},
      {"CSV",
       [](const PreparedReport& r, const std::string& to) { TQRCSVFilter(nullptr).Export(r, to); }},
      {"HTML", [](const PreparedReport& r,
                  const std::string& to) { TQRHTMLFilter(nullptr).Export(r, to); }},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ProcessLocale inC("C");
      c.write(report, path("c"));
    }
    ColombianProcessLocale clerks;
    c.write(report, path("co"));
    EXPECT_EQ(ReadBack(folder_.filePath("co")), ReadBack(folder_.filePath("c")));
  }
  ColombianProcessLocale clerks;
  TQRHTMLFilter(nullptr).Export(report, path("planes.html"));
  const std::string html = ReadBack(folder_.filePath("planes.html"));
  EXPECT_NE(html.find("left:50.80mm;top:10.20mm;width:30.00mm;height:4.00mm;"), std::string::npos);
  EXPECT_NE(html.find("font-size:10.5pt;"), std::string::npos);
  EXPECT_NE(html.find("border-top:0.50mm solid #000000"), std::string::npos);
}

TEST_F(QuickRepFiltersTest, AnsiHtmlIsLatinOneAndKeepsEveryCharacter) {
  TQRHTMLFilter filter(nullptr);
  filter.Encoding = TQRExportEncoding::ANSI;
  filter.Export(TwoPages(), path("ansi.html"));
  const std::string html = ReadBack(folder_.filePath("ansi.html"));
  EXPECT_NE(html.find("charset=\"ISO-8859-1\""), std::string::npos);
  // In Latin-1 á is the single byte E1; the escape ends there because g is not a hexadecimal
  // digit.
  EXPECT_NE(html.find(">P\xE1gina: 1</div>"), std::string::npos);
  // Latin-1 has no euro sign, so it is written as a numeric reference: U+20AC is 8364 in decimal.
  EXPECT_NE(html.find("dos &#8364;</div>"), std::string::npos);
}

TEST_F(QuickRepFiltersTest, AFileThatCannotBeWrittenSaysSoAndKeepsTheEarlierOne) {
  const std::string missing = path("no-existe/planes.txt");
  TQRTextFilter text(nullptr);
  try {
    text.Export(TwoPages(), missing);
    FAIL() << "wrote into a missing folder";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toUtf8(), "No se pudo escribir el archivo " + missing);
  }
  // A folder where the file should go: nothing replaces it.
  ASSERT_TRUE(QDir(folder_.path()).mkdir("ocupado.csv"));
  // The target name is taken by a folder, so the export must throw and leave that folder in place.
  TQRCSVFilter csv(nullptr);
  EXPECT_THROW(csv.Export(TwoPages(), path("ocupado.csv")), Exception);
  EXPECT_TRUE(QFileInfo(folder_.filePath("ocupado.csv")).isDir());
}

}  // namespace
