// Our page set-up dialog, driven through its widgets offscreen: the paper, orientation and
// margins chosen come back as the report's page; it opens on the page it is given; margins
// that leave too little paper are refused in Spanish and nothing is lost; and the choice,
// once confirmed, is what the page set-up keeps.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <optional>
#include <string>

#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPageSetupDialog.h"
#include "platform/vcl/Application.h"

namespace {

struct Margins {
  double left, top, right, bottom;
};

// What a clerk does in the dialog.
struct Choice {
  const char* paper;  // the entry's text up to its sizes
  bool landscape;
  std::optional<Margins> margins;
};

void Choose(QDialog& dialog, const Choice& choice) {
  auto* paper = dialog.findChild<QComboBox*>("cmbPaper");
  const int entry = paper->findText(QString::fromUtf8(choice.paper), Qt::MatchStartsWith);
  ASSERT_GE(entry, 0) << choice.paper;
  paper->setCurrentIndex(entry);
  dialog.findChild<QRadioButton*>(choice.landscape ? "rbLandscape" : "rbPortrait")->click();
  if (!choice.margins) return;
  const Margins& m = *choice.margins;
  dialog.findChild<QDoubleSpinBox*>("spnMarginLeft")->setValue(m.left);
  dialog.findChild<QDoubleSpinBox*>("spnMarginTop")->setValue(m.top);
  dialog.findChild<QDoubleSpinBox*>("spnMarginRight")->setValue(m.right);
  dialog.findChild<QDoubleSpinBox*>("spnMarginBottom")->setValue(m.bottom);
}

// A page of that size, its margins at the design's 10 mm.
ReportPage Sized(double width, double height, int paperCode) {
  ReportPage page;
  page.width = width;
  page.height = height;
  page.paperCode = paperCode;
  return page;
}

void Press(QDialog& dialog, QDialogButtonBox::StandardButton button) {
  dialog.findChild<QDialogButtonBox*>()->button(button)->click();
}

class ReportPageSetupDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void TearDown() override { SetChosenReportPage(std::nullopt); }
};

struct PaperCase {
  const char* name;
  Choice choice;
  double width, height;
  int paperCode;
};

TEST_F(ReportPageSetupDialogTest, ThePaperTurnAndMarginsChosenMakeThePage) {
  const PaperCase cases[] = {
      {"LetterUpright", {"Carta", false, {}}, 215.9, 279.4, 1},
      {"LegalTurned", {"Oficio", true, {}}, 355.6, 215.9, 5},
      {"A4Turned", {"A4", true, Margins{15, 12.5, 20, 8}}, 297, 210, 9},
      {"A4Upright", {"A4", false, {}}, 210, 297, 9},
  };
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReportPageSetupDialog dialog(ReportPage{}, nullptr);
    dialog.show();
    Choose(dialog, c.choice);
    const ReportPage page = dialog.page();
    EXPECT_DOUBLE_EQ(page.width, c.width);
    EXPECT_DOUBLE_EQ(page.height, c.height);
    EXPECT_EQ(page.paperCode, c.paperCode);
    EXPECT_EQ(page.landscape, c.choice.landscape);
    const Margins m = c.choice.margins.value_or(Margins{10, 10, 10, 10});
    EXPECT_DOUBLE_EQ(page.marginLeft, m.left);
    EXPECT_DOUBLE_EQ(page.marginTop, m.top);
    EXPECT_DOUBLE_EQ(page.marginRight, m.right);
    EXPECT_DOUBLE_EQ(page.marginBottom, m.bottom);
  }
}

TEST_F(ReportPageSetupDialogTest, OpensOnThePageItIsGivenInSpanish) {
  ReportPage legal = Sized(355.6, 215.9, 5);
  legal.marginLeft = 12;
  ReportPageSetupDialog dialog(legal, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Configurar página");
  EXPECT_TRUE(dialog.findChild<QComboBox*>("cmbPaper")->currentText().startsWith("Oficio"));
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbLandscape")->isChecked());
  EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("spnMarginLeft")->value(), 12);
  const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
  EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().remove(u'&'), "Aceptar");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), "Cancelar");
  QStringList papers;
  for (int i = 0; i < dialog.findChild<QComboBox*>("cmbPaper")->count(); ++i)
    papers << dialog.findChild<QComboBox*>("cmbPaper")->itemText(i).section(u' ', 0, 0);
  EXPECT_EQ(papers, (QStringList{"Carta", "Oficio", "A4"}));
}

// A page of no paper of ours is offered as its own size, and turns.
TEST_F(ReportPageSetupDialogTest, APageOfItsOwnSizeKeepsItAndTurns) {
  ReportPageSetupDialog dialog(Sized(100, 150, 256), nullptr);
  auto* paper = dialog.findChild<QComboBox*>("cmbPaper");
  EXPECT_EQ(paper->count(), 4);
  EXPECT_EQ(paper->currentIndex(), 3);
  dialog.findChild<QRadioButton*>("rbLandscape")->click();
  const ReportPage page = dialog.page();
  EXPECT_DOUBLE_EQ(page.width, 150);
  EXPECT_DOUBLE_EQ(page.height, 100);
  EXPECT_EQ(page.paperCode, 256);
}

TEST_F(ReportPageSetupDialogTest, MarginsThatLeaveTooLittlePaperAreRefusedAndKept) {
  ReportPageSetupDialog dialog(ReportPage{}, nullptr);
  dialog.show();
  Choose(dialog, {"Carta", false, Margins{90, 10, 90, 10}});
  Press(dialog, QDialogButtonBox::Ok);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  auto* error = dialog.findChild<QLabel*>("lblError");
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->text().toStdString(),
            "Los márgenes dejan menos de 5 cm de papel para el informe: redúzcalos.");
  EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("spnMarginLeft")->value(), 90);
  dialog.findChild<QDoubleSpinBox*>("spnMarginLeft")->setValue(20);
  Press(dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(dialog.page().marginRight, 90);
}

// Without a system printer the page set-up asks through our dialog; a confirmed choice is
// kept and the printer set up for it, a cancelled one changes nothing.
TEST_F(ReportPageSetupDialogTest, AConfirmedChoiceIsKeptAndACancelledOneChangesNothing) {
  QPrinter printer(QPrinter::HighResolution);
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    QTimer::singleShot(0, [confirm] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), "ReportPageSetup");
      Choose(*dialog, {"A4", true, Margins{5, 5, 5, 5}});
      Press(*dialog, confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
    const std::optional<ReportPage> page = AskReportPageSetup(printer, ReportPage{}, nullptr);
    EXPECT_EQ(page.has_value(), confirm);
    EXPECT_EQ(ChosenReportPage().has_value(), confirm);
  }
  ASSERT_TRUE(ChosenReportPage());
  EXPECT_DOUBLE_EQ(ChosenReportPage()->width, 297);
  const QPageLayout layout = printer.pageLayout();
  EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
  EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
  EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).left(), 5, 0.01);
}

}  // namespace
