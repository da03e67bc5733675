// The master report form: its remote datasets, filters and report settings, and its two
// handlers that do nothing.

#include <memory>

#include "module/reports/RptReporteMaestro.h"
#include "platform/report/QRCSVFilter.h"
#include "platform/report/QRHTMLFilter.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QRTextFilter.h"
#include "platform/report/QuickRep.h"
#include "platform/vcl/Create.h"
#include "suite/controls/SClientDataSet.h"
#include "tests/reports/ReportFormFixture.h"

namespace {

// GoogleTest makes a new fixture object for each test, so form_ is a fresh master form every time,
// built before the test body runs and thus before the data module that one of the tests creates.
class RptReporteMaestroTest : public ReportFormTest {
 protected:
  std::unique_ptr<TRptReporteMaestro> form_{Create<TRptReporteMaestro>(nullptr)};
};

// Creating the form must leave its datasets configured but idle: no server assigned, and the
// company query not active.
TEST_F(RptReporteMaestroTest, TheCompanyQueryIsDesignedButNeverOpened) {
  const SClientDataSet& q = *form_->QryEmpresa;
  EXPECT_EQ(q.Name().toUtf8(), "QryEmpresa");
  EXPECT_EQ(q.ProviderName().toUtf8(), "DtsPEmpresa");
  // The comparison is exact, including the doubled blanks and those at both ends of the statement.
  EXPECT_EQ(q.CommandText().toUtf8(),
            " SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR ");
  // Stops the test before Params()[0] is read from an empty list.
  ASSERT_EQ(q.Params().Count(), 1);
  EXPECT_EQ(q.Params()[0]->Name().toUtf8(), "CODEMPR");
  // The parameter has a name but no type yet.
  EXPECT_EQ(q.Params()[0]->DataType(), TFieldType::ftUnknown);
  EXPECT_EQ(q.Company, 0);
  EXPECT_TRUE(q.SAuditFields);
  EXPECT_EQ(q.RemoteServer(), nullptr);
  EXPECT_FALSE(q.Active());

  // This dataset names its provider but carries no command text of its own.
  const SClientDataSet& temp = *form_->QryTemp;
  EXPECT_EQ(temp.ProviderName().toUtf8(), "DtsPTemporal");
  EXPECT_TRUE(temp.CommandText().isEmpty());
  EXPECT_TRUE(temp.SAuditFields);
  EXPECT_EQ(temp.RemoteServer(), nullptr);
}

TEST_F(RptReporteMaestroTest, TheFiltersAndTheReportKeepTheSuitesSettings) {
  EXPECT_EQ(form_->QRTextFilter1->Encoding, TQRExportEncoding::SystemDefault);
  EXPECT_EQ(form_->QRCSVFilter1->Separator.toUtf8(), ",");
  EXPECT_EQ(form_->QRCSVFilter1->Encoding, TQRExportEncoding::SystemDefault);
  const TQRHTMLFilter& html = *form_->QRHTMLFilter1;
  EXPECT_FALSE(html.MultiFile);
  EXPECT_FALSE(html.PageLinks);
  EXPECT_FALSE(html.FirstLastLinks);
  EXPECT_EQ(html.ConcatCount, 1);
  EXPECT_EQ(html.LinkFont.family, "Arial");
  EXPECT_EQ(html.LinkFont.points, 12);
  EXPECT_EQ(html.Encoding, TQRExportEncoding::ANSI);

  const TQuickRep& report = *form_->QCKReporte;
  // The master binds no dataset itself; the plan form derived from it does.
  EXPECT_EQ(report.DataSet(), nullptr);
  EXPECT_FALSE(report.PrintIfEmpty);
  EXPECT_EQ(report.Font.family, "Arial");
  EXPECT_EQ(report.Page.PaperSize, TQRPaperSize::Letter);
  EXPECT_TRUE(report.Page.SnapToGrid);
  // The count matches the master form's five rows in the band table of the layout test, so a band
  // added to the master changes both.
  EXPECT_EQ(report.Bands().size(), 5u);
  // The four blanks at the end are part of the caption.
  EXPECT_EQ(form_->QRLblDescripcion->Caption.toUtf8(), "Descripcion Informe    ");
  EXPECT_TRUE(report.ReportTitle.isEmpty());
}

// The handler receives the flag by reference and could cancel or force the printing. Calling it
// directly shows its effect apart from a build.
TEST_F(RptReporteMaestroTest, TheBeforePrintHandlerLeavesTheFlagAsItCame) {
  // Makes sure a handler is assigned before the loop calls it.
  ASSERT_TRUE(form_->QCKReporte->OnBeforePrint);
  // Both values are needed: a handler that set the flag to true each time would pass with true
  // alone.
  for (const bool flag : {true, false}) {
    bool printReport = flag;
    form_->QCKReporte->OnBeforePrint(form_->QCKReporte, printReport);
    EXPECT_EQ(printReport, flag);
  }
  // So a build goes ahead: the master prints its frame once, without records.
  makeDataModule();
  EXPECT_EQ(BuildReport(form_->QCKReporte->toTemplate(), planInputs()).pages.size(), 1u);
}

}  // namespace
