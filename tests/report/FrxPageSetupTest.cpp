// The page set-up of a machine without a printer, offscreen, on a template report: landscape
// A4 chosen in the printer set-up dialog (driven through its widgets) lays the report out on
// that page, and the real preview, its PDF (read back with pdfinfo), its JPEG images and the
// print all come out on it; a page set-up in the preview builds the report again. Qt's
// page set-up, which cannot work on such a machine, is never asked ("Cannot be used on
// non-native printers").
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/FrxReport.h"
#include "platform/report/PrinterSetupDialog.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewWindow.h"
#include "tests/report/ReportBuilderTestSupport.h"

namespace {

std::vector<std::string>& QtMessages() {
  static std::vector<std::string> messages;
  return messages;
}

void KeepQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  QtMessages().push_back(message.toStdString());
}

// Chooses `paper` and the turn in the page set-up dialog on the screen, and confirms.
void ChooseInTheShownPageSetUp(const char* paper, bool landscape) {
  auto* dialog = QApplication::activeModalWidget();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->objectName(), "ReportPageSetup");
  auto* papers = dialog->findChild<QComboBox*>("cmbPaper");
  papers->setCurrentIndex(papers->findText(QString::fromUtf8(paper), Qt::MatchStartsWith));
  dialog->findChild<QRadioButton*>(landscape ? "rbLandscape" : "rbPortrait")->click();
  dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

struct PdfPages {
  int count = 0;
  QSizeF points;  // the first page's size
};

// What pdfinfo says of the file's pages.
PdfPages PdfInfo(const QString& path) {
  QProcess info;
  info.start("pdfinfo", {path});
  info.waitForFinished(-1);
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  PdfPages pages;
  const auto count = QRegularExpression(R"(Pages:\s+(\d+))").match(text);
  if (count.hasMatch()) pages.count = count.captured(1).toInt();
  const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(text);
  if (size.hasMatch())
    pages.points = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
  return pages;
}

// A4 turned, in points.
constexpr double kA4Long = 297 / 25.4 * 72;
constexpr double kA4Short = 210 / 25.4 * 72;

class FrxPageSetupTest : public ReportBuilderTest {
 protected:
  FrxPageSetupTest() {
    plans->setDataSet(data.get());
    plans->setUserName(u"Planes");
    report->addDataSet(plans);
    report->setPdfExport(new TfrxPDFExport(owner.get()));
    report->setJpegExport(new TfrxJPEGExport(owner.get()));
    ReportBand master = Band("MasterData1", ReportBandKind::MasterData, 10,
                             {TextObject("Nombre", "[Planes.\"NAME\"]", 0, 0, 80, 5)});
    master.dataSet = "Planes";
    report->setTemplate(LetterTemplate({master}));
    previous_ = qInstallMessageHandler(KeepQtMessage);
    QtMessages().clear();
  }
  ~FrxPageSetupTest() override {
    qInstallMessageHandler(previous_);
    SetChosenReportPage(std::nullopt);
    SetReportPreviewResponder(nullptr);
  }

  // Runs `look` on the real preview of the report, then closes it.
  void preview(const std::function<void(ReportPreviewWindow&)>& look) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* window = dynamic_cast<ReportPreviewWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      shown = true;
      look(*window);
      window->findChild<QAction*>("actClose")->trigger();
    });
    report->ShowReport(true);
    EXPECT_TRUE(shown);
  }

  void expectNoQtPageSetUp() {
    for (const std::string& message : QtMessages())
      EXPECT_EQ(message.find("Cannot be used on non-native printers"), std::string::npos)
          << message;
  }

  QTemporaryDir folder;
  std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
  // 40 rows of 10 mm: two pages of Letter held upright, three of A4 turned.
  std::unique_ptr<TClientDataSet> data = CountedDataSet(40);
  TfrxDBDataset* plans = new TfrxDBDataset(owner.get());
  TfrxReport* report = new TfrxReport(owner.get());
  QtMessageHandler previous_ = nullptr;
};

TEST_F(FrxPageSetupTest, LandscapeA4ReachesThePreviewThePdfTheJpegAndThePrint) {
  TPrinterSetupDialog setup(owner.get());
  QTimer::singleShot(0, [] { ChooseInTheShownPageSetUp("A4", true); });
  ASSERT_TRUE(setup.Execute());

  const QString pdf = folder.filePath("planes.pdf");
  SetReportPreviewResponder([&](ReportPreviewQuestion question, const std::string&) {
    return question == ReportPreviewQuestion::PdfFile ? pdf.toStdString()
                                                      : folder.path().toStdString();
  });
  preview([](ReportPreviewWindow& window) {
    EXPECT_DOUBLE_EQ(window.report().page.width, 297);
    EXPECT_DOUBLE_EQ(window.report().page.height, 210);
    EXPECT_EQ(window.pageCount(), 3u);
    QWidget* paper = window.findChild<QWidget*>("ReportPreviewPage");
    EXPECT_NEAR(static_cast<double>(paper->width()) / paper->height(), 297.0 / 210, 0.01);
    window.findChild<QAction*>("actExportPdf")->trigger();
    window.findChild<QAction*>("actExportJpeg")->trigger();
  });

  const PdfPages exported = PdfInfo(pdf);
  EXPECT_EQ(exported.count, 3);
  EXPECT_NEAR(exported.points.width(), kA4Long, 1);
  EXPECT_NEAR(exported.points.height(), kA4Short, 1);
  // 150 dots per inch, the preview's JPEG resolution.
  const QImage first(folder.filePath("Prueba_1.jpg"));
  EXPECT_EQ(first.size(), QSize(std::lround(297 * 150 / 25.4), std::lround(210 * 150 / 25.4)));

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath("impreso.pdf"));
  report->printOverride = [&](const PreparedReport& pages) { PrintReport(pages, printer); };
  ASSERT_TRUE(report->Print());
  const PdfPages printed = PdfInfo(folder.filePath("impreso.pdf"));
  EXPECT_EQ(printed.count, 3);
  EXPECT_NEAR(printed.points.width(), kA4Long, 1);
  EXPECT_NEAR(printed.points.height(), kA4Short, 1);
  expectNoQtPageSetUp();
}

TEST_F(FrxPageSetupTest, APageSetUpInThePreviewBuildsTheReportAgainOnThePageChosen) {
  preview([](ReportPreviewWindow& window) {
    EXPECT_DOUBLE_EQ(window.report().page.width, 215.9);
    EXPECT_EQ(window.pageCount(), 2u);
    window.showPage(1);
    QTimer::singleShot(0, [] { ChooseInTheShownPageSetUp("A4", true); });
    window.findChild<QAction*>("actPageSetup")->trigger();
    EXPECT_DOUBLE_EQ(window.report().page.width, 297);
    EXPECT_EQ(window.pageCount(), 3u);
    EXPECT_EQ(window.currentPage(), 0u);
  });
  // The choice stays for the next build.
  ASSERT_TRUE(report->PrepareReport());
  EXPECT_DOUBLE_EQ(report->PreparedPages().page.width, 297);
  expectNoQtPageSetUp();
}

}  // namespace
