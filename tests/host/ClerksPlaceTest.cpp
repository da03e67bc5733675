// The clerk keeps his place: after the preview, a print (to a PDF file, and one the
// printer refuses), the export to Excel and the reports command, the plan he was on in
// the middle of the grid is the current one again and the grid shows the same rows, his
// row on the same line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/report/FrxReport.h"
#include "platform/report/ReportOutput.h"
#include "platform/rtl/DateUtils.h"
#include "suite/base/ExcelExportCommand.h"
#include "suite/base/FormaMaestro.h"
#include "suite/base/ReportDateRange.h"
#include "tests/controls/ModalDialog.h"
#include "tests/host/ClerkSession.h"
#include "tests/support/PdfReadBack.h"

namespace {

using Texts = std::vector<std::string>;

class ClerksPlace;

struct PlaceCase {
  const char* name;
  // Runs the command as the clerk does; checks what it made.
  std::function<void(ClerksPlace&)> command;
  Texts shown;  // the errors the clerk then sees
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class ClerksPlace : public ClerkSession, public testing::WithParamInterface<PlaceCase> {
 public:
  void SetUp() override {
    ClerkSession::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(folder_.isValid());
    report_ = dynamic_cast<TfrxReport*>(FindGlobalComponent(u"DtmNmPledu.frxNmPledu"));
    ASSERT_NE(report_, nullptr);
    grid_ = widget<QTableView>("DBGFrm");
    ASSERT_NE(grid_, nullptr);
    // The clerk pages down the grid and steps back up onto a plan in the middle of the
    // screen, neither on its first line nor on its last.
    grid_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid_->hasFocus(); }, kWaitMs));
    // A page is as many rows as the grid shows: on a loaded X server its first layout may
    // come late.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form().DBGFrm()->VisibleRowCount() > 8; }, kWaitMs))
        << "the grid shows its rows";
    // The keys go to the grid itself: on a loaded X server the window may not be active
    // yet, and a key then reaches no focus.
    for (int page = 0; page < 3; ++page) QTest::keyClick(grid_, Qt::Key_PageDown);
    for (int line = 0; line < 4; ++line) QTest::keyClick(grid_, Qt::Key_Up);
    recNo_ = plans().RecNo();
    plan_ = plans().FieldByName("RMT_PLED")->AsInteger();
    // The view scrolls once its pending layout is done, which a loaded server may delay.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form().DBGFrm()->FirstVisibleRow() > 0; }, kWaitMs))
        << "the grid scrolled";
    top_ = form().DBGFrm()->FirstVisibleRow();
    ASSERT_GT(recNo_ - 1, top_) << "the plan lies below the top row";
    ASSERT_LT(recNo_, top_ + form().DBGFrm()->VisibleRowCount() - 1) << "and above the last";
    ASSERT_LT(recNo_, kCompanyPlans) << "the plan lies in the middle";
    ASSERT_EQ(grid_->currentIndex().row(), recNo_ - 1);
  }
  void TearDown() override {
    SetSaveFileResponder({});
    SetReportDateRangeResponder({});
    if (report_) report_->printOverride = nullptr;
    ClerkSession::TearDown();
  }

  void click(const char* button) {
    auto* tool = widget<QToolButton>(button);
    ASSERT_NE(tool, nullptr) << button;
    QTest::mouseClick(tool, Qt::LeftButton);
  }
  std::string path(const char* name) const {
    return QDir(folder_.path()).filePath(name).toStdString();
  }

  TfrxReport* report_ = nullptr;
  QTableView* grid_ = nullptr;
  QTemporaryDir folder_;
  int recNo_ = 0;
  int plan_ = 0;
  int top_ = -1;
};

TEST_P(ClerksPlace, TheCommandLeavesTheClerkOnHisPlanAndTheGridWhereItWas) {
  ASSERT_NO_FATAL_FAILURE(GetParam().command(*this));

  EXPECT_EQ(shown_, GetParam().shown);
  EXPECT_FALSE(plans().ControlsDisabled());
  EXPECT_EQ(plans().FieldByName("RMT_PLED")->AsInteger(), plan_);
  EXPECT_EQ(plans().RecNo(), recNo_);
  EXPECT_EQ(gridRows(), kCompanyPlans);
  EXPECT_EQ(grid_->currentIndex().row(), recNo_ - 1) << "the grid's current row";
  EXPECT_EQ(form().DBGFrm()->FirstVisibleRow(), top_) << "the grid's top row";
}

const PlaceCase kPlaceCases[] = {
    {"Preview",
     [](ClerksPlace& t) {
       bool previewed = false;
       WithModalDialog([&] { t.click("spbPreview"); },
                       [&](QWidget& preview) { previewed = preview.isVisible(); });
       EXPECT_TRUE(previewed);
     },
     {}},
    {"PrintToPdf",
     [](ClerksPlace& t) {
       const std::string pdf = t.path("planes.pdf");
       t.report_->printOverride = [&](const PreparedReport& pages) { ExportReportPdf(pages, pdf); };
       t.click("spbReporte");
       EXPECT_GT(PdfReadBack(pdf).pageCount(), 1) << "every plan is printed";
     },
     {}},
    {"APrintThePrinterRefuses",
     [](ClerksPlace& t) {
       t.report_->printOverride = [](const PreparedReport&) {
         throw Exception(u"La impresora no responde");
       };
       t.click("spbReporte");
     },
     {"La impresora no responde"}},
    {"ExportToExcel",
     [](ClerksPlace& t) {
       const std::string book = t.path("planes.xlsx");
       SetSaveFileResponder([&](const UnicodeString&, const std::string&) { return book; });
       t.click("SpExportaExcel");
       EXPECT_GT(QFileInfo(QString::fromStdString(book)).size(), 0);
     },
     {}},
    {"ReportsCommand",
     [](ClerksPlace& t) {
       bool accepted = false;
       SetReportDateRangeResponder([&](TReportDateRange& dialog) {
         dialog.setRange({EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)});
         accepted = dialog.Accept();
         return accepted;
       });
       t.click("SpdBttnReportes");
       EXPECT_TRUE(accepted) << "the range is asked for";
     },
     {}},
};
using NarrowerRange = ClerksPlace;

// A range that lists fewer plans puts the clerk's plan on another row: it is found by its
// key, and its row is on screen.
TEST_F(NarrowerRange, TheReportsCommandFindsThePlanAmongTheRangesPlans) {
  int year = 0, month = 0, day = 0;
  DecodeDate(plans().FieldByName("FEC_PAGO")->AsDateTime(), year, month, day);
  SetReportDateRangeResponder([&](TReportDateRange& dialog) {
    dialog.setRange({EncodeDate(year, month, day), EncodeDate(year, month, day)});
    return dialog.Accept();
  });
  click("SpdBttnReportes");

  EXPECT_EQ(shown_, Texts{});
  ASSERT_LT(gridRows(), kCompanyPlans) << "the range lists fewer plans";
  EXPECT_EQ(plans().FieldByName("RMT_PLED")->AsInteger(), plan_);
  const int row = plans().RecNo() - 1;
  EXPECT_EQ(grid_->currentIndex().row(), row);
  const int top = form().DBGFrm()->FirstVisibleRow();
  EXPECT_TRUE(row >= top && row < top + form().DBGFrm()->VisibleRowCount()) << "on screen";
}

INSTANTIATE_TEST_SUITE_P(Commands, ClerksPlace, testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
