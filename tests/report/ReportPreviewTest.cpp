// The preview window, offscreen: navigation, zoom, find and its mark, export through the
// responder, and the modal dialog run by ShowReportPreview.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/vcl/Application.h"
#include "tests/report/PreviewPages.h"

namespace {

// Each test gets its own shown window over a four-page report and drives it as a user would,
// through actions and edits looked up by object name. The results are read from the window's
// state, from grabbed pixels, or from exported files passed to pdfinfo. The report and the options
// are declared before the window, so they are destroyed after it. Actions run at once when
// triggered, so a check can follow directly, but those that open a modal dialog return only when
// it closes.
class ReportPreviewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    window_ = std::make_unique<ReportPreviewWindow>(report_, options_);
    window_->resize(900, 700);
    window_->show();
  }
  // The responder and the exception display are set outside the window and would outlast it. The
  // tests give them lambdas that refer to their own locals, so both are cleared before the next
  // test.
  void TearDown() override {
    SetReportPreviewResponder(nullptr);
    App().setExceptionDisplay(nullptr);
  }
  // The object names are what ties these tests to the window: renaming an action there makes the
  // lookup fail here. The ASSERT leaves only this helper, not the test that called it.
  void trigger(const char* name) {
    auto* action = window_->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  QLineEdit* edit(const char* name) { return window_->findChild<QLineEdit*>(name); }
  QWidget* paper() { return window_->findChild<QWidget*>("ReportPreviewPage"); }
  // Letter is 215.9 mm or 8.5 inches wide. On a 96 dpi screen that is 816 pixels at 100 percent
  // and 1020 at 125.
  int paperWidthAt(int percent) const {
    return qRound(215.9 * window_->logicalDpiX() / 25.4 * percent / 100);
  }
  void find(const QString& text) {
    edit("edtFind")->setText(text);
    trigger("actFind");
  }

  PreparedReport report_ = FourPreviewPages();
  ReportPreviewOptions options_;
  std::unique_ptr<ReportPreviewWindow> window_;
};

// Actions triggered in order from a newly opened window, and the page they should end on, counted
// from 0. The page edit shows that number plus one.
struct Walk {
  const char* name;
  std::vector<const char*> actions;
  size_t page;
};

class ReportPreviewNavigation : public ReportPreviewTest,
                                public ::testing::WithParamInterface<Walk> {};

TEST_P(ReportPreviewNavigation, EndsOnTheExpectedPage) {
  for (const char* action : GetParam().actions) trigger(action);
  EXPECT_EQ(window_->currentPage(), GetParam().page);
  EXPECT_EQ(edit("edtPage")->text().toStdString(), std::to_string(GetParam().page + 1));
}

INSTANTIATE_TEST_SUITE_P(Walks, ReportPreviewNavigation,
                         ::testing::Values(Walk{"StartsOnTheFirst", {}, 0},
                                           Walk{"NextTwice", {"actNext", "actNext"}, 2},
                                           Walk{"LastThenPrior", {"actLast", "actPrior"}, 2},
                                           Walk{"FirstAfterLast", {"actLast", "actFirst"}, 0},
                                           Walk{"PriorOnTheFirstStays", {"actPrior"}, 0},
                                           Walk{"NextOnTheLastStays", {"actLast", "actNext"}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportPreviewTest, ThePageNumberEditShowsThatPage) {
  QLineEdit* page = edit("edtPage");
  // Selecting first makes the typed 3 replace the number already there instead of being added to
  // it. Page 3 in the edit is index 2.
  page->selectAll();
  QTest::keyClicks(page, "3");
  QTest::keyClick(page, Qt::Key_Return);
  EXPECT_EQ(window_->currentPage(), 2u);
}

TEST_F(ReportPreviewTest, ZoomsByStepsAndBackToOneHundred) {
  EXPECT_EQ(window_->zoomPercent(), 100);
  EXPECT_EQ(paper()->width(), paperWidthAt(100));
  trigger("actZoomIn");
  EXPECT_EQ(window_->zoomPercent(), 125);
  EXPECT_EQ(paper()->width(), paperWidthAt(125));
  trigger("actZoomOut");
  // Two steps down from 125: the first returns to 100, the second reaches 75.
  trigger("actZoomOut");
  EXPECT_EQ(window_->zoomPercent(), 75);
  trigger("actZoom100");
  EXPECT_EQ(window_->zoomPercent(), 100);
}

TEST_F(ReportPreviewTest, PageWidthAndWholePageFitTheViewport) {
  // The size the viewport has without scroll bars, taken before any zoom. It keeps its value when
  // the window is resized later.
  const QSize room = window_->findChild<QScrollArea*>()->maximumViewportSize();
  trigger("actPageWidth");
  EXPECT_LE(paper()->width(), room.width());
  // The lower bound rules out a page that fits only because it is far too small, and still leaves
  // room for margins.
  EXPECT_GT(paper()->width(), room.width() * 0.85);
  trigger("actWholePage");
  EXPECT_LE(paper()->height(), room.height());
  EXPECT_GT(paper()->height(), room.height() * 0.85);
  window_->resize(900, 1100);  // the whole page follows the window
  // Compared with the height from before the resize: the paper can exceed it only if the zoom was
  // worked out again, with no further action triggered.
  EXPECT_GT(paper()->height(), room.height());
}

// Builds its own window because the options must be set before construction. The window is never
// shown; the visibility of a QAction is its own flag and can be read all the same.
TEST(ReportPreviewStart, OpensAtTheZoomAsked) {
  App().Initialize();
  const PreparedReport report = FourPreviewPages();
  ReportPreviewOptions options;
  options.zoomPercent = 75;
  options.allowJpeg = false;
  ReportPreviewWindow window(report, options);
  EXPECT_EQ(window.zoomPercent(), 75);
  EXPECT_FALSE(window.findChild<QAction*>("actExportJpeg")->isVisible());
  EXPECT_TRUE(window.findChild<QAction*>("actExportPdf")->isVisible());
}

class ReportPreviewZoom : public ReportPreviewTest, public ::testing::WithParamInterface<int> {};

// The name's letters keep their size on paper: about 2.6 mm from the top of "N" to the
// baseline at 10 pt, whatever the zoom.
TEST_P(ReportPreviewZoom, PaintsTextsAtTheirSizeOnPaper) {
  window_->setZoomPercent(GetParam());
  window_->showPage(2);
  const QImage shown = paper()->grab().toImage();
  // Pixels per millimetre of paper at this zoom. At 96 dpi and 50 percent it is 1.89, so one pixel
  // is 0.53 mm and the tolerance of 0.4 below is less than a pixel.
  const double dotsPerMm = window_->logicalDpiX() / 25.4 * GetParam() / 100;
  int first = -1, last = -1;
  // Only the first 4 mm of the text's frame are searched, which keeps the measure to a single
  // letter.
  for (int y = qRound(60 * dotsPerMm); y < qRound(65 * dotsPerMm); ++y)
    for (int x = qRound(50 * dotsPerMm); x < qRound(54 * dotsPerMm); ++x)  // the "N"
      if (qGray(shown.pixel(x, y)) < 128) {
        if (first < 0) first = y;
        last = y;
      }
  // Without any dark pixel both values are still -1 and the height would mean nothing.
  ASSERT_GE(first, 0);
  EXPECT_NEAR((last + 1 - first) / dotsPerMm, 2.6, 0.4);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ReportPreviewZoom, ::testing::Values(50, 100, 200),
                         [](const auto& info) { return "Zoom" + std::to_string(info.param); });

TEST_F(ReportPreviewTest, FindShowsThePageOfTheTextAndMarksIt) {
  find("josé pérez");
  EXPECT_EQ(window_->currentPage(), 2u);
  ASSERT_TRUE(window_->match());
  const ReportRect mark = window_->matchRect();
  // "Nombre: " comes before the name: the mark starts inside the frame, past its left.
  EXPECT_GT(mark.left, 55);
  EXPECT_LT(mark.left + mark.width, 190);
  EXPECT_NEAR(mark.top, 60, 0.1);
  const QImage shown = paper()->grab().toImage();
  const double dotsPerMm = window_->logicalDpiX() / 25.4;
  // Sampled 0.2 mm inside the mark's top-left corner, about one pixel in at 96 dpi, to meet the
  // mark's colour and not a letter. High red with low blue tells yellow from white paper, where
  // blue is high as well.
  const QColor yellow =
      shown.pixelColor(qRound((mark.left + 0.2) * dotsPerMm), qRound((mark.top + 0.2) * dotsPerMm));
  EXPECT_GT(yellow.red(), 200);
  EXPECT_LT(yellow.blue(), 80);
}

// The first search also looks at the page on show, so it stops on page 1 itself. Each repeat with
// the same text goes on from the last match, and after index 3 the search continues at 0.
TEST_F(ReportPreviewTest, FindAgainGoesOnAndComesRoundToTheFirstPage) {
  window_->showPage(1);
  std::vector<size_t> pages;
  for (int i = 0; i < 4; ++i) {
    find("PÁGINA");
    pages.push_back(window_->currentPage());
  }
  EXPECT_EQ(pages, (std::vector<size_t>{1, 2, 3, 0}));
}

TEST_F(ReportPreviewTest, FindOfAnAbsentTextStaysWhereItIs) {
  // Leaves the first page, so that staying in place can be told from a jump back to the start.
  trigger("actNext");
  find("Contrato");
  EXPECT_EQ(window_->currentPage(), 1u);
  EXPECT_FALSE(window_->match());
}

TEST_F(ReportPreviewTest, ExportsThroughTheResponder) {
  QTemporaryDir folder;
  std::vector<ReportPreviewQuestion> asked;
  // The responder answers in place of the file dialogs: a full file path for the PDF, a folder for
  // the images. The order of the questions is recorded too.
  SetReportPreviewResponder([&](ReportPreviewQuestion question, const std::string&) {
    asked.push_back(question);
    return question == ReportPreviewQuestion::PdfFile ? folder.filePath("plan.pdf").toStdString()
                                                      : folder.path().toStdString();
  });
  trigger("actExportPdf");
  trigger("actExportJpeg");
  EXPECT_EQ(asked, (std::vector<ReportPreviewQuestion>{ReportPreviewQuestion::PdfFile,
                                                       ReportPreviewQuestion::JpegFolder}));
  QProcess info;
  info.start("pdfinfo", {folder.filePath("plan.pdf")});
  info.waitForFinished(-1);
  const QString pdf = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(pdf.contains(QRegularExpression(R"re(Pages:\s+4\n)re"))) << pdf.toStdString();
  // Both the title and the image names come from the report's own name, since the responder gives
  // only a folder for the images.
  EXPECT_TRUE(pdf.contains(QRegularExpression(R"re(Title:\s+PlanEducacional\n)re")))
      << pdf.toStdString();
  EXPECT_EQ(QDir(folder.path()).entryList({"*.jpg"}),
            (QStringList{"PlanEducacional_1.jpg", "PlanEducacional_2.jpg", "PlanEducacional_3.jpg",
                         "PlanEducacional_4.jpg"}));
}

TEST_F(ReportPreviewTest, ACancelledExportWritesNothingAndAFailedOneSaysWhy) {
  QTemporaryDir folder;
  std::string answer;
  // The lambda holds a reference to the answer, so changing the string changes the next reply. It
  // starts empty, which stands for a cancelled dialog.
  SetReportPreviewResponder([&](ReportPreviewQuestion, const std::string&) { return answer; });
  std::vector<std::string> shown;
  // Collects the messages that would otherwise be shown to the user, so the failure arrives here
  // as text and does not escape from the action.
  App().setExceptionDisplay(
      [&](const UnicodeString& message) { shown.push_back(message.toUtf8()); });
  trigger("actExportPdf");
  EXPECT_TRUE(shown.empty());
  answer = folder.filePath("no-existe/plan.pdf").toStdString();
  trigger("actExportPdf");
  // Exactly one message: the cancelled export added none, and the failed one names the path it was
  // given.
  EXPECT_EQ(shown, std::vector<std::string>{"No se pudo escribir el archivo " + answer});
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The print dialog runs on the preview's printer, here a PDF printer; without a system
// printer the page set-up is our own dialog, and its page reaches the print.
TEST_F(ReportPreviewTest, PrintsThroughThePrintDialogOnThePageSetUp) {
  QTemporaryDir folder;
  QPrinter& printer = window_->printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath("impreso.pdf"));
  QTimer::singleShot(0, [&] {
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "ReportPageSetup");
    dialog->findChild<QRadioButton*>("rbLandscape")->setChecked(true);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  trigger("actPageSetup");
  EXPECT_EQ(window_->report().page.width, 279.4);
  SetChosenReportPage(std::nullopt);
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->accept();
  });
  trigger("actPrint");
  QProcess info;
  info.start("pdfinfo", {folder.filePath("impreso.pdf")});
  info.waitForFinished(-1);
  const QString pdf = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(pdf.contains(QRegularExpression(R"re(Pages:\s+4\n)re"))) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains("792 x 612 pts")) << pdf.toStdString();
}

TEST(ReportPreviewModal, ShowReportPreviewRunsUntilClosed) {
  App().Initialize();
  const PreparedReport report = FourPreviewPages();
  ReportPreviewOptions options;
  options.caption = "Plan Educacional";
  QString title;
  // A value no page of this report has, so the last check fails if the lambda never gets as far as
  // reading the page.
  size_t pageShown = 99;
  // ShowReportPreview blocks until the window closes, so the whole session is queued beforehand
  // and ends with actClose, which lets the call return. The title and page are copied out here,
  // while the window is certain to exist, and compared afterwards.
  QTimer::singleShot(0, [&] {
    auto* window = dynamic_cast<ReportPreviewWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "ReportPreview");
    title = window->windowTitle();
    window->findChild<QAction*>("actLast")->trigger();
    pageShown = window->currentPage();
    window->findChild<QAction*>("actClose")->trigger();
  });
  ShowReportPreview(report, options);
  EXPECT_EQ(title, "Plan Educacional");
  EXPECT_EQ(pageShown, 3u);
}

}  // namespace
