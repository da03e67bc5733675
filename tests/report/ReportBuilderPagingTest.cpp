// Page breaking: which bands land on which page, and where.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportBuilderTestSupport.h"

namespace {

// Builds reports on letter paper and checks which page each band lands on and at what height.
// PagingTemplate turns a set of band heights into a template, CountedDataSet supplies numbered
// records, and the tests read the prepared texts back by name. The parameterized test covers the
// general flow, and the later ones cover empty data, printing by kind, title and column headers,
// first and last page options and oversized bands. This constant is the lower edge of the
// printable area, 269.4 mm, where footers end.
constexpr double kPaperBottom = 279.4 - 10;

ReportObject NameField() {
  // The offset of 1 inside the band is relied on by the tests: the top of a record's band is the
  // top of this text less 1.
  ReportObject o = TextObject("Nombre", "", 2, 1, 100, 5);
  o.dataSet = "Datos";
  o.dataField = "NAME";
  return o;
}

struct PagingCase {
  std::string name;
  int records;
  // Band heights in millimetres, where 0 means that the band is absent.
  double header, master, child, summary, footer;
  size_t pages;              // pages built
  std::vector<int> perPage;  // records on each page
  // 0 stands for no summary; it matches no page, since pages count from 1.
  size_t summaryPage;        // 1-based
};

// Header "Cabecera", a master band with the record's name, its child "Hija", a summary
// "Total" and a footer "Pie"; a height of 0 leaves the band out.
ReportTemplate PagingTemplate(const PagingCase& c) {
  std::vector<ReportBand> bands;
  if (c.header > 0) {
    bands.push_back(Band("Cabecera", ReportBandKind::PageHeader, c.header,
                         {TextObject("Cabecera", "Cabecera", 0, 0, 50, 5)}));
  }
  ReportBand master = Band("Datos1", ReportBandKind::MasterData, c.master, {NameField()});
  master.dataSet = "Datos";
  // The child is tied to the master by name and goes into the list ahead of it, so the order of
  // the list cannot be what links them.
  if (c.child > 0) {
    master.child = "Hija1";
    bands.push_back(
        Band("Hija1", ReportBandKind::Child, c.child, {TextObject("Hija", "Hija", 0, 0, 50, 5)}));
  }
  bands.push_back(master);
  if (c.summary > 0) {
    bands.push_back(Band("Resumen", ReportBandKind::Summary, c.summary,
                         {TextObject("Total", "Total", 0, 0, 50, 5)}));
  }
  if (c.footer > 0) {
    bands.push_back(
        Band("Pie", ReportBandKind::PageFooter, c.footer, {TextObject("Pie", "Pie", 0, 0, 50, 4)}));
  }
  return LetterTemplate(bands);
}

class ReportBuilderPagingTest : public ReportBuilderTest,
                                public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ReportBuilderPagingTest, RecordsFillPagesBetweenHeaderAndFooter) {
  const PagingCase& c = GetParam();
  auto data = CountedDataSet(c.records);
  const PreparedReport report = BuildReport(PagingTemplate(c), {{{"Datos", data.get()}}});

  ASSERT_EQ(report.pages.size(), c.pages);
  // Runs on across the pages, so a record that is skipped, repeated or out of order shows up as a
  // wrong number.
  int record = 0;
  for (size_t p = 0; p < report.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const PreparedPage& page = report.pages[p];
    const auto names = TextsNamed(page, "Nombre");
    // perPage may be shorter than the number of pages: a page past its end, such as the one that
    // holds just the spilled summary, must have no records.
    ASSERT_EQ(static_cast<int>(names.size()), p < c.perPage.size() ? c.perPage[p] : 0);
    for (const auto* name : names) {
      EXPECT_EQ(Joined(*name), "Registro " + std::to_string(++record));
      // The bottom of the master band must stay above the footer. In the first case the fifth
      // record starts at 35 + 4 x 46 = 219 and ends at 232, with the limit at 265.4.
      EXPECT_LE(name->rect.top + c.master - 1, kPaperBottom - c.footer + 1e-6);
    }
    if (c.child > 0) {
      // Equal counts on each page mean that no record was parted from its child by a page break.
      EXPECT_EQ(TextsNamed(page, "Hija").size(), names.size());
    }
    if (c.header > 0) {
      EXPECT_DOUBLE_EQ(OnlyText(page, "Cabecera").rect.top, 10);
    }
    if (c.footer > 0) {
      // The footer sits at the bottom edge, 269.4 - 4 = 265.4 for a 4 mm one, however little the
      // page holds.
      EXPECT_DOUBLE_EQ(OnlyText(page, "Pie").rect.top, kPaperBottom - c.footer);
    }
    EXPECT_EQ(TextsNamed(page, "Total").size(), p + 1 == c.summaryPage ? 1u : 0u);
  }
  EXPECT_EQ(record, c.records);
}

// Letter with 10 mm margins leaves 259.4 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBuilderPagingTest,
    ::testing::Values(
        // 25 + 4 leave 230.4: five 46 mm records (230) a page; the summary goes on.
        PagingCase{"ThousandPlansMakeTwoHundredPagesAndTheSummarySpills", 1000, 25, 13, 33, 11, 4,
                   201, std::vector<int>(200, 5), 201},
        PagingCase{"SummaryFitsUnderTheLastRecords", 12, 25, 13, 33, 11, 4, 3, {5, 5, 2}, 3},
        // 29.4 + 0 leave exactly 230: five 46 mm records fit without a break.
        PagingCase{"RecordsFillingThePageExactly", 10, 29.4, 46, 0, 0, 0, 2, {5, 5}, 0},
        // 4 records of 20 + 30 take 200 of 230.4: the fifth master would fit, its child not.
        PagingCase{"ChildStaysWithItsRecord", 5, 25, 20, 30, 0, 4, 2, {4, 1}, 0},
        PagingCase{"NoHeaderNoFooter", 6, 0, 50, 0, 10, 0, 2, {5, 1}, 2}),
    [](const auto& info) { return info.param.name; });

class ReportBuilderPagesTest : public ReportBuilderTest {};

TEST_F(ReportBuilderPagesTest, EmptyDatasetPrintsNothingOrOnlyItsFrame) {
  auto data = CountedDataSet(0);
  // PagingTemplate reads only the heights, so the remaining members of the case are just filled
  // in.
  ReportTemplate t = PagingTemplate({"", 0, 25, 13, 33, 11, 4, 0, {}, 0});

  t.printIfEmpty = false;
  EXPECT_TRUE(BuildReport(t, {{{"Datos", data.get()}}}).pages.empty());

  t.printIfEmpty = true;
  const PreparedReport report = BuildReport(t, {{{"Datos", data.get()}}});
  ASSERT_EQ(report.pages.size(), 1u);
  const PreparedPage& page = report.pages[0];
  EXPECT_TRUE(TextsNamed(page, "Nombre").empty());
  EXPECT_TRUE(TextsNamed(page, "Hija").empty());
  EXPECT_DOUBLE_EQ(OnlyText(page, "Cabecera").rect.top, 10);
  // 10 + 25: with no records the summary follows directly under the header.
  EXPECT_DOUBLE_EQ(OnlyText(page, "Total").rect.top, 35);
  EXPECT_DOUBLE_EQ(OnlyText(page, "Pie").rect.top, kPaperBottom - 4);
}

TEST_F(ReportBuilderPagesTest, TemplateWithoutDataBandPrintsItsBandsOnce) {
  // The bands are listed in an order different from the printing order, so a builder that followed
  // the list would fail the positions below.
  ReportTemplate t = LetterTemplate(
      {Band("Pie", ReportBandKind::PageFooter, 4, {TextObject("Pie", "Pie", 0, 0, 50, 4)}),
       Band("Resumen", ReportBandKind::Summary, 11, {TextObject("Total", "Total", 0, 0, 50, 5)}),
       Band("Titulo", ReportBandKind::Title, 8, {TextObject("Titulo", "Titulo", 0, 0, 50, 5)}),
       Band("Cabecera", ReportBandKind::PageHeader, 20,
            {TextObject("Cabecera", "Cabecera", 0, 0, 50, 5)}),
       Band("Columnas", ReportBandKind::ColumnHeader, 6,
            {TextObject("Columnas", "Columnas", 0, 0, 50, 5)})});
  const PreparedReport report = BuildReport(t, {});
  ASSERT_EQ(report.pages.size(), 1u);
  const PreparedPage& page = report.pages[0];
  // Printed by kind, not in design order: header, title, column header, summary; footer
  // at the bottom.
  EXPECT_DOUBLE_EQ(OnlyText(page, "Cabecera").rect.top, 10);
  // Each band starts where the one before ends: 10 + 20 = 30, then 30 + 8 = 38, then 38 + 6 = 44.
  EXPECT_DOUBLE_EQ(OnlyText(page, "Titulo").rect.top, 30);
  EXPECT_DOUBLE_EQ(OnlyText(page, "Columnas").rect.top, 38);
  EXPECT_DOUBLE_EQ(OnlyText(page, "Total").rect.top, 44);
  EXPECT_DOUBLE_EQ(OnlyText(page, "Pie").rect.top, kPaperBottom - 4);
  EXPECT_DOUBLE_EQ(OnlyText(page, "Cabecera").rect.left, 10);
}

TEST_F(ReportBuilderPagesTest, TitleOnceColumnHeadersOnEveryPage) {
  auto data = CountedDataSet(6);
  ReportTemplate t = PagingTemplate({"", 0, 20, 50, 0, 0, 0, 0, {}, 0});
  // Added after the master band, yet printed before it, because the kind decides the place.
  t.bands.push_back(
      Band("Titulo", ReportBandKind::Title, 10, {TextObject("Titulo", "T", 0, 0, 9, 5)}));
  t.bands.push_back(
      Band("Columnas", ReportBandKind::ColumnHeader, 5, {TextObject("Columnas", "C", 0, 0, 9, 5)}));
  const PreparedReport report = BuildReport(t, {{{"Datos", data.get()}}});
  // 259.4 - 20 - 10 - 5 leave 224.4 on page 1 (4 records), 234.4 on page 2.
  ASSERT_EQ(report.pages.size(), 2u);
  // Four records of 50 take 200 of the 224.4 mm; a fifth would need 250.
  EXPECT_EQ(TextsNamed(report.pages[0], "Nombre").size(), 4u);
  EXPECT_EQ(TextsNamed(report.pages[0], "Titulo").size(), 1u);
  EXPECT_TRUE(TextsNamed(report.pages[1], "Titulo").empty());
  // On the first page the column header stands below header and title, 10 + 20 + 10 = 40. On the
  // second there is no title, so it moves up to 30 and the first name to 30 + 5 + 1 = 36.
  EXPECT_DOUBLE_EQ(OnlyText(report.pages[0], "Columnas").rect.top, 40);
  EXPECT_DOUBLE_EQ(OnlyText(report.pages[1], "Columnas").rect.top, 30);
  EXPECT_DOUBLE_EQ(TextsNamed(report.pages[1], "Nombre").front()->rect.top, 36);
}

TEST_F(ReportBuilderPagesTest, HeaderAndFooterOptionsForFirstAndLastPage) {
  auto data = CountedDataSet(7);
  ReportTemplate t = PagingTemplate({"", 0, 25, 46, 0, 0, 4, 0, {}, 0});
  t.pageHeaderOnFirst = false;
  t.pageFooterOnLast = false;
  const PreparedReport report = BuildReport(t, {{{"Datos", data.get()}}});
  ASSERT_EQ(report.pages.size(), 2u);
  EXPECT_TRUE(TextsNamed(report.pages[0], "Cabecera").empty());
  // 10 + 1: a header that is left out reserves no space, and the records start at the margin. Five
  // of 46 mm then fit in 255.4, which leaves two for the second page.
  EXPECT_DOUBLE_EQ(TextsNamed(report.pages[0], "Nombre").front()->rect.top, 11);
  EXPECT_EQ(TextsNamed(report.pages[1], "Cabecera").size(), 1u);
  EXPECT_EQ(TextsNamed(report.pages[0], "Pie").size(), 1u);
  EXPECT_TRUE(TextsNamed(report.pages[1], "Pie").empty());
}

TEST_F(ReportBuilderPagesTest, BandTallerThanThePageIsCutAndTheBuildEnds) {
  auto data = CountedDataSet(3);
  ReportTemplate t = PagingTemplate({"", 0, 25, 300, 0, 0, 4, 0, {}, 0});
  // Index 1 is the master band because the header comes first and this case has no child. The
  // reference holds as long as no band is added to t.bands.
  ReportBand& master = t.bands[1];
  master.fill = 15000804;
  // Starts at 280, below the 230.4 mm that the page can show of the band, so it is dropped
  // entirely.
  master.objects.push_back(TextObject("Abajo", "Abajo", 0, 280, 50, 5));
  // Runs from 228 to 233 and crosses the cut at 230.4, so 2.4 mm of it remain.
  master.objects.push_back(TextObject("Cortado", "Cortado", 0, 228, 50, 5));
  const PreparedReport report = BuildReport(t, {{{"Datos", data.get()}}});

  // One page for each record: a band that fits on no page is printed cut off, and the builder goes
  // on to the next record without breaking pages endlessly.
  ASSERT_EQ(report.pages.size(), 3u);
  for (const PreparedPage& page : report.pages) {
    const auto boxes = ItemsOf<PreparedBox>(page);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(boxes[0]->rect.top, 35);
    // From the header's end at 35 to the footer's top at 265.4.
    EXPECT_NEAR(boxes[0]->rect.height, 230.4, 1e-9);
    EXPECT_TRUE(TextsNamed(page, "Abajo").empty());
    EXPECT_NEAR(OnlyText(page, "Cortado").rect.height, 2.4, 1e-9);
    EXPECT_EQ(TextsNamed(page, "Pie").size(), 1u);
  }
}

}  // namespace
