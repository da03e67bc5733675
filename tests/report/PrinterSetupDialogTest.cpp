// The printer set-up dialog: through the tests' responder, and the real dialog offscreen
// on the printer the report forms share.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/report/PrinterSetupDialog.h"
#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPrinter.h"
#include "platform/vcl/Application.h"

namespace {

// Runs the printer set-up dialog in two ways: answered by an installed responder, or shown for
// real on the shared report printer. Execute returns the answer in both. The application is
// initialised once for the suite, and the responder is cleared after each test, because it
// captures that test's locals by reference and would keep the real dialog from showing.
class PrinterSetupDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void TearDown() override { SetPrinterSetupResponder({}); }
};

TEST_F(PrinterSetupDialogTest, TheResponderAnswersInsteadOfTheDialog) {
  TPrinterSetupDialog dialog(nullptr);
  std::vector<TPrinterSetupDialog*> asked;
  bool answer = false;
  SetPrinterSetupResponder([&](TPrinterSetupDialog& d) {
    asked.push_back(&d);
    return answer;
  });
  EXPECT_FALSE(dialog.Execute());
  answer = true;
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(asked, (std::vector<TPrinterSetupDialog*>{&dialog, &dialog}));
}

TEST_F(PrinterSetupDialogTest, TheSharedPrinterStartsOnLetterPortrait) {
  const QPageLayout layout = SharedReportPrinter().pageLayout();
  EXPECT_EQ(layout.pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
  EXPECT_EQ(&SharedReportPrinter(), &SharedReportPrinter());
}

// Without a system printer the real dialog is our own; closed by the user's answer as soon
// as it shows, it keeps a confirmed choice and sets the shared printer up for it.
TEST_F(PrinterSetupDialogTest, TheRealDialogSetsUpTheSharedPrinterAndSaysWhetherConfirmed) {
  TPrinterSetupDialog dialog(nullptr);
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    QTimer::singleShot(0, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      ASSERT_NE(shown, nullptr);
      ASSERT_EQ(shown->objectName(), "ReportPageSetup");
      shown->findChild<QRadioButton*>("rbLandscape")->setChecked(true);
      auto* buttons = shown->findChild<QDialogButtonBox*>();
      buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(dialog.Execute(), confirm);
    EXPECT_EQ(ChosenReportPage().has_value(), confirm);
    EXPECT_EQ(SharedReportPrinter().pageLayout().orientation(),
              confirm ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  SetChosenReportPage(std::nullopt);
}

}  // namespace
