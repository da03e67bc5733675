// The plan window's report commands on a real server: which command previews and which
// prints, the grid and edits standing still meanwhile and following again afterwards (also
// after an engine error), the page set-up and the page it chooses, and what the date-range request
// writes into the plan statement before the base window's handling and the opening of the plans.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "module/reports/RptNmPledu.h"
#include "platform/report/PrinterSetupDialog.h"
#include "platform/report/ReportPageSetup.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/SignedOnModule.h"

namespace {

class ReportCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    gBoParamsCarga = false;
    module_ = std::make_unique<SignedOnModule>("sqlite");
    report().previewOverride = [this](const PreparedReport&) { ran("preview"); };
    report().printOverride = [this](const PreparedReport&) { ran("print"); };
  }
  void TearDown() override {
    SetPrinterSetupResponder({});
    SetChosenReportPage(std::nullopt);
    App().setExceptionDisplay({});
    module_.reset();
  }

  TFrmNmPledu& window() { return module_->window(); }
  SClientDataSet& plans() { return *module_->dm().QrzUvAraru; }
  TfrxReport& report() { return *module_->dm().frxNmPledu; }
  // What the engine was asked to do, and whether the plans' controls were disabled then.
  void ran(const char* mode) {
    modes.push_back(mode);
    disabledWhileRunning = plans().ControlsDisabled();
  }

  std::unique_ptr<SignedOnModule> module_;
  std::vector<std::string> modes;
  bool disabledWhileRunning = false;
};

TEST_F(ReportCommands, ThePreviewCommandsPreviewAndEveryOtherSenderPrints) {
  // A component without a name and outside the window, standing for a sender the handler does not
  // know.
  TComponent unknown(nullptr);
  // The menu items do not go by their names: Imprimir1 previews and Imprimir3 prints. Printing is
  // also what happens without a sender or with a strange one.
  const struct {
    const char* name;
    std::function<void()> command;
    const char* mode;
  } cases[] = {
      {"spbReporte", [&] { window().spbReporte()->Click(); }, "print"},
      {"spbPreview", [&] { window().spbPreview()->Click(); }, "preview"},
      {"Imprimir3", [&] { window().Imprimir3()->Click(); }, "print"},
      {"Imprimir1", [&] { window().Imprimir1()->Click(); }, "preview"},
      {"NoSender", [&] { window().BtnReporteClick(nullptr); }, "print"},
      {"AnUnknownSender", [&] { window().BtnReporteClick(&unknown); }, "print"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are reset for each row, or a result from the row before could pass for this one's.
    modes.clear();
    disabledWhileRunning = false;
    c.command();
    EXPECT_EQ(modes, std::vector<std::string>{c.mode});
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_FALSE(plans().ControlsDisabled());
    // The overrides replace just the output step: the report was really built and has pages.
    EXPECT_FALSE(report().PreparedPages().pages.empty());
  }
}

TEST_F(ReportCommands, AnEngineErrorLeavesTheControlsFollowingThePlansAndReachesTheCaller) {
  // Notes the state of the controls before throwing, to show that the error came while they were
  // disabled. It replaces the overrides from SetUp, so `modes` stays empty in this test.
  const auto fail = [this](const PreparedReport&) {
    disabledWhileRunning = plans().ControlsDisabled();
    throw Exception(u"La impresora no responde");
  };
  report().previewOverride = fail;
  report().printOverride = fail;
  // The casts give both senders one pointer type, which the braced list needs.
  for (TComponent* sender : {static_cast<TComponent*>(window().spbPreview()),
                             static_cast<TComponent*>(window().spbReporte())}) {
    SCOPED_TRACE(sender->Name().toUtf8());
    disabledWhileRunning = false;
    // Calling the handler directly lets the exception come through to MessageOf. The next test
    // goes through the real button, where it ends in the exception display instead.
    EXPECT_EQ(MessageOf([&] { window().BtnReporteClick(sender); }), "La impresora no responde");
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_FALSE(plans().ControlsDisabled());
  }
}

TEST_F(ReportCommands, AClerksClickShowsTheEngineErrorInTheStandardDisplay) {
  std::vector<std::string> shown;
  App().setExceptionDisplay([&](const UnicodeString& text) { shown.push_back(text.toUtf8()); });
  report().previewOverride = [](const PreparedReport&) {
    throw Exception(u"La impresora no responde");
  };
  // Creates the window's widgets, so that findChild has a button to find under the component's
  // name.
  window().Handle();
  auto* button = window().widget()->findChild<QToolButton*>("spbPreview");
  ASSERT_NE(button, nullptr);
  button->click();
  // Exactly one message: the error is shown once and does not escape from click() into the test.
  EXPECT_EQ(shown, std::vector<std::string>{"La impresora no responde"});
  EXPECT_FALSE(plans().ControlsDisabled());
}

TEST_F(ReportCommands, PageSetUpShowsTheReportFormsPrinterDialogBeforeAndAfterABuild) {
  // Must exist before the command runs, since the page set-up uses the dialog on this form.
  std::unique_ptr<TRptNmPledu> reportForm(Create<TRptNmPledu>(nullptr));
  std::vector<TPrinterSetupDialog*> asked;
  for (const bool answer : {false, true}) {
    // `answer` is copied because it ends with each turn of the loop, while the last responder,
    // which answers true, stays installed for the third request after the print.
    SetPrinterSetupResponder([&asked, answer](TPrinterSetupDialog& dialog) {
      asked.push_back(&dialog);
      return answer;
    });
    window().PrepararPgina1()->Click();
  }
  window().spbReporte()->Click();
  window().PrepararPgina1()->Click();
  ASSERT_EQ(asked.size(), 3u);
  for (TPrinterSetupDialog* dialog : asked) EXPECT_EQ(dialog, reportForm->PrinterSetupDialog1);
  // Three page set-ups and one print leave one entry: setting up the page neither prints nor
  // previews.
  EXPECT_EQ(modes, std::vector<std::string>{"print"});
}

// Without a system printer the page set-up is our own dialog; landscape A4 chosen there is
// the page the plan report is previewed and printed on.
TEST_F(ReportCommands, PageSetUpWithoutAPrinterReachesThePreviewAndThePrint) {
  std::unique_ptr<TRptNmPledu> reportForm(Create<TRptNmPledu>(nullptr));
  QTimer::singleShot(0, [] {
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "ReportPageSetup");
    auto* papers = dialog->findChild<QComboBox*>("cmbPaper");
    papers->setCurrentIndex(papers->findText("A4", Qt::MatchStartsWith));
    dialog->findChild<QRadioButton*>("rbLandscape")->click();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  window().PrepararPgina1()->Click();
  std::vector<std::pair<double, double>> pages;
  const auto keep = [&pages](const PreparedReport& built) {
    pages.emplace_back(built.page.width, built.page.height);
  };
  report().previewOverride = keep;
  report().printOverride = keep;
  window().spbPreview()->Click();
  window().spbReporte()->Click();
  EXPECT_EQ(pages, (std::vector<std::pair<double, double>>{{297, 210}, {297, 210}}));
}

TEST_F(ReportCommands, PageSetUpWithoutTheReportFormSaysWhatIsMissing) {
  EXPECT_EQ(MessageOf([&] { window().PrepararPgina1Click(window().PrepararPgina1()); }),
            "No existe el componente RptNmPledu.PrinterSetupDialog1");
}

// One request as a table row: the condition before, the parameters given, and the condition
// expected afterwards.
struct RequestCase {
  const char* name;
  std::string where;  // the plan statement's condition, placeholders and all
  std::vector<std::pair<const char*, const char*>> params;
  std::string written;  // the condition once the request has run
};

TEST_F(ReportCommands, TheDateRangeRequestWritesOnlyWhatItsPlaceholdersAsk) {
  // The start placeholder, found in any letter case, makes the company be written. Both dates'
  // parameters are read when both placeholders are present; with one alone, '' is written for it.
  // So "TheStartAlone" gives 1 and '', ignoring the "x", while "TheEndAlone" gives '' and keeps
  // :P_COD_EMPR. Replacing does heed letter case, so :p_fec_inic counts as found yet stays.
  // AllThree sets no company parameter and still gets 1, so that number does not come from the
  // parameters.
  const std::vector<RequestCase> cases = {
      {"NoDatePlaceholder",
       "COD_EMPR = :P_COD_EMPR",
       {{"P_COD_EMPR", "1"}},
       "COD_EMPR = :P_COD_EMPR"},
      {"AllThree",
       "COD_EMPR = :P_COD_EMPR AND FEC_PAGO BETWEEN :P_FEC_INIC AND :P_FEC_FINA",
       {{"P_FEC_INIC", "2024-03-01 00:00:00.000"}, {"P_FEC_FINA", "2024-03-31 23:59:59.999"}},
       "COD_EMPR = 1 AND FEC_PAGO BETWEEN '2024-03-01 00:00:00.000' AND "
       "'2024-03-31 23:59:59.999'"},
      {"EveryOccurrenceAndQuotesDoubled",
       "COD_EMPR = :P_COD_EMPR AND NRO_CONT <> :P_FEC_INIC AND COD_EMPR = :P_COD_EMPR AND "
       "NRO_CONT <> :P_FEC_FINA AND NRO_CONT <> :P_FEC_FINA",
       {{"P_FEC_INIC", "1'; DROP TABLE NM_PLEDU; --"}, {"P_FEC_FINA", "O'Neil"}},
       "COD_EMPR = 1 AND NRO_CONT <> '1''; DROP TABLE NM_PLEDU; --' AND COD_EMPR = 1 AND "
       "NRO_CONT <> 'O''Neil' AND NRO_CONT <> 'O''Neil'"},
      {"ALowerCaseStartPlaceholderCountsButStays",
       "COD_EMPR = :P_COD_EMPR AND NRO_CONT <> :p_fec_inic AND NRO_CONT <> :P_FEC_FINA",
       {{"p_fec_inic", "x"}, {"P_FEC_FINA", "y"}},
       "COD_EMPR = 1 AND NRO_CONT <> :p_fec_inic AND NRO_CONT <> 'y'"},
      {"TheStartAloneReadsNoParameter",
       "COD_EMPR = :P_COD_EMPR AND NRO_CONT <> :P_FEC_INIC",
       {{"P_FEC_INIC", "x"}},
       "COD_EMPR = 1 AND NRO_CONT <> ''"},
      {"TheEndAloneLeavesTheCompany",
       "COD_EMPR = :P_COD_EMPR AND NRO_CONT <> :P_FEC_FINA",
       {{"P_COD_EMPR", "1"}, {"P_FEC_FINA", "y"}},
       "COD_EMPR = :P_COD_EMPR AND NRO_CONT <> ''"},
  };
  const std::string select = "SELECT * FROM NM_PLEDU WHERE ";
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The statement comes first, because its placeholders are what give the plans the parameters
    // set on the next line.
    plans().setCommandText(UnicodeString::fromUtf8(select + c.where));
    for (const auto& [name, value] : c.params) plans().ParamByName(name)->setAsString(value);
    // A second request finds nothing left to write.
    for (const char* round : {"first", "second"}) {
      SCOPED_TRACE(round);
      // Empties the log, so that the single read counted below belongs to this request.
      SignedOnModule::requests().clear();
      window().SpdBttnReportesClick(window().SpdBttnReportes());
      EXPECT_EQ(plans().CommandText().toUtf8(), select + c.written);
      // The base handler closed the plans, which were then opened on the new statement.
      EXPECT_TRUE(plans().Active());
      EXPECT_EQ(SignedOnModule::requests().readsOf("DtsPNmPledu"), 1);
    }
  }
}

TEST_F(ReportCommands, AMissingDateParameterStopsTheRequestBeforeTheBaseHandler) {
  const std::string select = "SELECT * FROM NM_PLEDU WHERE ";
  // Quoted, the start placeholder is text: no parameter stands for it.
  plans().setCommandText(UnicodeString::fromUtf8(
      select + "COD_EMPR = :P_COD_EMPR AND NRO_CONT <> ':P_FEC_INIC' AND NRO_CONT <> :P_FEC_FINA"));
  // Kept to show afterwards that the records on display are still the ones from before the
  // request.
  const int shown = plans().RecordCount();
  SignedOnModule::requests().clear();
  // The search for placeholders looks at plain text and so finds the quoted one. The company is
  // written first, and then reading the value of P_FEC_INIC fails.
  EXPECT_EQ(MessageOf([&] { window().SpdBttnReportesClick(window().SpdBttnReportes()); }),
            "Parámetro 'P_FEC_INIC' no encontrado");
  // The change made before the error stays: the company is already 1, while both date placeholders
  // are untouched.
  EXPECT_EQ(plans().CommandText().toUtf8(),
            select + "COD_EMPR = 1 AND NRO_CONT <> ':P_FEC_INIC' AND NRO_CONT <> :P_FEC_FINA");
  // Neither closed by the base handler nor opened again.
  EXPECT_TRUE(plans().Active());
  EXPECT_EQ(plans().RecordCount(), shown);
  // The log was cleared after the count was taken, so zero means the failed request sent nothing
  // to the server.
  EXPECT_EQ(SignedOnModule::requests().total(), 0);
}

}  // namespace
