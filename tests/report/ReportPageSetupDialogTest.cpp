// Our page set-up dialog, driven through its widgets offscreen: the paper, orientation and
// margins chosen come back as the report's page; it opens on the page it is given; margins
// that leave too little paper are refused in Spanish and nothing is lost; and the choice,
// once confirmed, is what the page set-up keeps; sizes and margins are shown and read with our
// own format settings, whatever Qt's default locale and the C library's say.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPageSetupDialog.h"
#include "platform/vcl/Application.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ProcessLocale.h"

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

// Qt's default locale set for as long as the object lives.
class QtDefaultLocale {
 public:
  explicit QtDefaultLocale(const char* name) { QLocale::setDefault(QLocale(QLatin1String(name))); }
  ~QtDefaultLocale() { QLocale::setDefault(saved_); }
  QtDefaultLocale(const QtDefaultLocale&) = delete;
  QtDefaultLocale& operator=(const QtDefaultLocale&) = delete;

 private:
  QLocale saved_;
};

std::vector<std::string> PaperTexts(const QDialog& dialog) {
  const auto* paper = dialog.findChild<QComboBox*>("cmbPaper");
  std::vector<std::string> texts;
  for (int i = 0; i < paper->count(); ++i) texts.push_back(paper->itemText(i).toStdString());
  return texts;
}

struct ShownCase {
  const char* name;
  char16_t decimalSeparator, thousandSeparator;  // of our settings
  const char* qtLocale;                          // Qt's default locale and the C library's,
  const char* processLocale;                     // both set against our settings
  std::vector<std::string> papers;               // the last one the page's own size
  const char* tenMillimetres;
  const char* twelveAndAHalf;
};

TEST_F(ReportPageSetupDialogTest, SizesAndMarginsShowWithOurFormatSettings) {
  const ShownCase cases[] = {
      {"Colombian",
       u',',
       u'.',
       "en_US",
       "en_US.UTF-8",
       {"Carta (215,9 × 279,4 mm)", "Oficio (215,9 × 355,6 mm)", "A4 (210,0 × 297,0 mm)",
        "100,0 × 150,5 mm"},
       "10,0",
       "12,5"},
      {"DecimalPoint",
       u'.',
       u',',
       "es_CO",
       "es_CO.UTF-8",
       {"Carta (215.9 × 279.4 mm)", "Oficio (215.9 × 355.6 mm)", "A4 (210.0 × 297.0 mm)",
        "100.0 × 150.5 mm"},
       "10.0",
       "12.5"},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ColombianSettings restored;
    FormatSettings().DecimalSeparator = c.decimalSeparator;
    FormatSettings().ThousandSeparator = c.thousandSeparator;
    const QtDefaultLocale qt(c.qtLocale);
    const ProcessLocale process(c.processLocale);

    ReportPage own = Sized(100, 150.5, 256);
    own.marginTop = 12.5;
    ReportPageSetupDialog dialog(own, nullptr);
    EXPECT_EQ(PaperTexts(dialog), c.papers);
    EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("spnMarginLeft")->text().toStdString(),
              c.tenMillimetres);
    EXPECT_EQ(dialog.findChild<QDoubleSpinBox*>("spnMarginTop")->text().toStdString(),
              c.twelveAndAHalf);
  }
}

struct TypedCase {
  const char* name;
  const char* typed;  // over the whole text of the left margin
  double value;
  const char* shown;  // once the box has read it
};

TEST_F(ReportPageSetupDialogTest, MarginsAreReadAsTheClerkTypesThem) {
  const TypedCase cases[] = {
      {"DecimalComma", "12,5", 12.5, "12,5"},
      {"DecimalPointIsTheMarkToo", "12.5", 12.5, "12,5"},
      {"Whole", "7", 7, "7,0"},
      {"SecondDecimalRefused", "12,55", 12.5, "12,5"},
      {"SecondMarkRefused", "3,,5", 3.5, "3,5"},
      {"LettersRefused", "1a2", 12, "12,0"},
      {"AboveTheMostRefused", "151", 15, "15,0"},
      {"UnfinishedKeepsTheLastValue", ",", 10, "10,0"},
  };
  const ColombianSettings colombian;
  const QtDefaultLocale qt("en_US");
  const ProcessLocale process("en_US.UTF-8");
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReportPageSetupDialog dialog(ReportPage{}, nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* left = dialog.findChild<QDoubleSpinBox*>("spnMarginLeft");
    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, c.typed);
    QTest::keyClick(left, Qt::Key_Tab);  // the box reads what was typed as the clerk leaves it
    ASSERT_FALSE(left->hasFocus());
    EXPECT_DOUBLE_EQ(left->value(), c.value);
    EXPECT_EQ(left->text().toStdString(), c.shown);
    EXPECT_DOUBLE_EQ(dialog.page().marginLeft, c.value);
  }
}

}  // namespace
