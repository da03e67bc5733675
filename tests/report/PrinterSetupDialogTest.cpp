// The printer set-up dialog: through the tests' responder, and the real dialog offscreen
// on the printer the report forms share.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTimer>

#include "platform/report/PrinterSetupDialog.h"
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

// The real dialog, closed by the user's answer as soon as it shows.
TEST_F(PrinterSetupDialogTest, TheRealDialogSetsUpTheSharedPrinterAndSaysWhetherConfirmed) {
  TPrinterSetupDialog dialog(nullptr);
  for (const bool confirm : {true, false}) {
    QPrinter* printer = nullptr;
    // Queued before Execute, which blocks until the dialog closes; the timer fires inside the
    // dialog's own event loop, when it is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      printer = shown->printer();
      if (confirm) {
        shown->accept();
      } else {
        shown->reject();
      }
    });
    EXPECT_EQ(dialog.Execute(), confirm);
    // Set only inside the callback, so this also proves that the real dialog was shown.
    EXPECT_EQ(printer, &SharedReportPrinter());
  }
}

}  // namespace
