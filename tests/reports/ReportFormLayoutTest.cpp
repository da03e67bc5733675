// The two report forms' design: bands and a sample of components from every band of the
// master form, and what the plan form changes and adds, as tables of named cases.

#include <memory>
#include <string>

#include "module/reports/RptNmPledu.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRChildBand.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QRPrintable.h"
#include "platform/report/QRShape.h"
#include "platform/report/QuickRep.h"
#include "platform/vcl/Create.h"
#include "tests/reports/ReportFormFixture.h"

namespace {

// Picks which form class CreateForm builds for a table row.
enum class Which { Master, Plan };

// Both forms come back as the master type, so one test body can look up components in either. The
// plan form is then deleted through a pointer to its base, which relies on a virtual destructor.
std::unique_ptr<TRptReporteMaestro> CreateForm(Which which) {
  if (which == Which::Master) {
    return std::unique_ptr<TRptReporteMaestro>(Create<TRptReporteMaestro>(nullptr));
  }
  return std::unique_ptr<TRptReporteMaestro>(Create<TRptNmPledu>(nullptr));
}

// What one printable should look like: its place, its size and the font it prints with. A row such
// as MasterUpperLine gives an empty family and 10 points, so the test expects Arial at 10.
struct PartCase {
  const char* name;  // the case: form and component
  Which form;
  const char* component;
  double left, top, width, height;
  const char* family;  // empty: the report's font
  double points;
  bool bold;
};

class ReportFormPartTest : public ReportFormTest, public ::testing::WithParamInterface<PartCase> {};

// Each case builds its own form, so no row depends on what another did. Position and size are read
// from the component itself, the font from the object the component turns into for the report
// engine.
TEST_P(ReportFormPartTest, SitsWhereDesignedInItsFont) {
  const PartCase& c = GetParam();
  const auto form = CreateForm(c.form);
  // The cast yields null both when the name is not found and when the component is not a
  // printable, so the assertion below covers both and stops before the pointer is used.
  auto* part =
      dynamic_cast<TQRPrintable*>(form->FindComponent(UnicodeString::fromUtf8(c.component)));
  ASSERT_NE(part, nullptr) << c.component;
  ASSERT_NE(part->ParentBand(), nullptr);
  EXPECT_DOUBLE_EQ(part->Left, c.left);
  EXPECT_DOUBLE_EQ(part->Top, c.top);
  EXPECT_DOUBLE_EQ(part->Width, c.width);
  EXPECT_DOUBLE_EQ(part->Height, c.height);
  // The report is passed in because a part without a font of its own takes the report's. Reading
  // the font from the result therefore checks what will print, not only what the component stores.
  const ReportObject object = part->toObject(*form->QCKReporte);
  // Testing the first character tells an empty family from a named one; "" becomes "Arial", while
  // "Courier New" is compared as it stands.
  EXPECT_EQ(object.font.family, *c.family ? c.family : "Arial");
  EXPECT_EQ(object.font.points, c.points);
  EXPECT_EQ(object.font.bold, c.bold);
}

// Where a component appears for both forms, the pair shows what the plan form overrides:
// QRDBTxtNOM_EMPR is 24.3 by 4.8 in the master and 119.9 by 13.5 in the plan. The first field
// becomes the test's name, so it must be unique in the table and hold only characters that
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(
    Parts, ReportFormPartTest,
    ::testing::Values(
        PartCase{"MasterCompanyName", Which::Master, "QRDBTxtNOM_EMPR", 21.2, 4.0, 24.3, 4.8,
                 "Times New Roman", 11, true},
        PartCase{"MasterNit", Which::Master, "QRLblNIT", 116.7, 4.8, 6.1, 3.7, "Times New Roman", 8,
                 true},
        PartCase{"MasterPageNumber", Which::Master, "QRSysDatPagina", 183.9, 1.3, 8.7, 3.4, "Arial",
                 7, false},
        PartCase{"MasterUserColumn", Which::Master, "QRLblACT_USUA", 136.5, 3.7, 9.8, 3.7,
                 "MS Sans Serif", 8, false},
        PartCase{"MasterUpperLine", Which::Master, "QRShpLineaSuperior", 0, 0.3, 198.4, 0.8, "", 10,
                 false},
        PartCase{"MasterAuditTime", Which::Master, "QRDBTxtACT_HORA", 155.8, 0.3, 34.4, 4.5, "", 10,
                 false},
        PartCase{"MasterRecordCount", Which::Master, "QRSysDatRegistros", 166.2, 1.3, 20.6, 4.5, "",
                 10, false},
        PartCase{"MasterFooterBrand", Which::Master, "QRNorvaneLabs", 163.2, 1.9, 22.5, 4.2,
                 "Courier New", 8, false},
        PartCase{"PlanCompanyName", Which::Plan, "QRDBTxtNOM_EMPR", 21.2, 1.3, 119.9, 13.5,
                 "Times New Roman", 11, true},
        PartCase{"PlanNit", Which::Plan, "QRDBTxtNIT_EMPR", 150.3, 4.8, 14.8, 3.7,
                 "Times New Roman", 8, true},
        PartCase{"PlanReportTitle", Which::Plan, "QRSysDatReportTitle", 21.2, 15.3, 18.3, 4.2,
                 "Times New Roman", 9, true},
        PartCase{"PlanDescription", Which::Plan, "QRLblDescripcion", 22.0, 19.8, 31.5, 3.7,
                 "Times New Roman", 8, true},
        PartCase{"PlanLowerLine", Which::Plan, "QRShpLineaInferior", 0, 7.4, 198.4, 0.8, "", 10,
                 false},
        PartCase{"PlanIdentification", Which::Plan, "QRLabel1", 4.2, 5.3, 25.1, 5.0, "Arial", 10,
                 true},
        PartCase{"PlanEmployeeName", Which::Plan, "QRDBText5", 78.3, 5.0, 20.9, 4.5, "Arial", 10,
                 true},
        PartCase{"PlanDash", Which::Plan, "QRLabel7", 40.0, 17.5, 3.7, 4.5, "Arial", 8, false},
        PartCase{"PlanPaymentDate", Which::Plan, "QRDBText13", 31.0, 37.0, 19.1, 4.5, "Arial", 10,
                 false},
        PartCase{"PlanBaseRule", Which::Plan, "QRShape10", 1.1, 0, 195.3, 0.8, "", 10, false},
        PartCase{"PlanLastRightBorder", Which::Plan, "QRShape53", 196.3, 41.5, 0.3, 5.3, "", 10,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// What one band should be: its kind, its height and the number of printables placed on it. A count
// of 0 is a real expectation, as for PlanTitle, and not a value left out.
struct BandCase {
  const char* name;
  Which form;
  const char* band;
  TQRBandType type;
  double height;
  size_t parts;
};

class ReportFormBandTest : public ReportFormTest, public ::testing::WithParamInterface<BandCase> {};

// Bands are found by name like the parts, but are checked for their kind and for how many
// printables they carry, so a component added to a band or moved off it shows up here even if the
// parts table has no row for it.
TEST_P(ReportFormBandTest, HasItsKindHeightAndParts) {
  const BandCase& c = GetParam();
  const auto form = CreateForm(c.form);
  // Null here means a missing name or a component that is not a band; either way the case ends at
  // the next assertion.
  auto* band = dynamic_cast<TQRBand*>(form->FindComponent(UnicodeString::fromUtf8(c.band)));
  ASSERT_NE(band, nullptr) << c.band;
  // The pointers must be the same: the band has to hang on this form's report, not merely on some
  // report.
  EXPECT_EQ(band->Report(), form->QCKReporte);
  EXPECT_EQ(band->BandType, c.type);
  EXPECT_DOUBLE_EQ(band->Height, c.height);
  EXPECT_EQ(band->Printables().size(), c.parts);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ReportFormBandTest,
    ::testing::Values(
        BandCase{"MasterPageHeader", Which::Master, "PageHeaderBand1", TQRBandType::rbPageHeader,
                 24.6, 12},
        BandCase{"MasterColumnHeader", Which::Master, "ColumnHeaderBand1",
                 TQRBandType::rbColumnHeader, 13.2, 5},
        BandCase{"MasterDetail", Which::Master, "DetailBand1", TQRBandType::rbDetail, 6.1, 3},
        BandCase{"MasterSummary", Which::Master, "SmmBndResumen", TQRBandType::rbSummary, 7.1, 2},
        BandCase{"MasterPageFooter", Which::Master, "PageFooterBand1", TQRBandType::rbPageFooter,
                 10.8, 7},
        BandCase{"PlanPageHeader", Which::Plan, "PageHeaderBand1", TQRBandType::rbPageHeader, 24.1,
                 12},
        BandCase{"PlanColumnHeader", Which::Plan, "ColumnHeaderBand1", TQRBandType::rbColumnHeader,
                 9.8, 5},
        BandCase{"PlanDetail", Which::Plan, "DetailBand1", TQRBandType::rbDetail, 44.4, 27},
        BandCase{"PlanSummary", Which::Plan, "SmmBndResumen", TQRBandType::rbSummary, 7.9, 2},
        BandCase{"PlanPageFooter", Which::Plan, "PageFooterBand1", TQRBandType::rbPageFooter, 8.5,
                 7},
        BandCase{"PlanTitle", Which::Plan, "QRBand1", TQRBandType::rbTitle, 0.8, 0},
        BandCase{"PlanBase", Which::Plan, "QRBndBase", TQRBandType::rbGroupFooter, 54.5, 18},
        BandCase{"PlanChild", Which::Plan, "QRChildBand1", TQRBandType::rbChild, 4.2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers properties that the two tables have no column for, such as automatic sizing,
// transparency, captions and field names.
TEST_F(ReportFormTest, ThePlanFormChangesTheInheritedSizingAndBackgrounds) {
  const auto plan = CreateForm(Which::Plan);
  // The unchecked cast holds because CreateForm built a TRptNmPledu for Which::Plan. The reference
  // stays valid only as long as plan owns the form.
  auto& form = static_cast<TRptNmPledu&>(*plan);
  EXPECT_FALSE(form.QRDBTxtNOM_EMPR->AutoSize);
  EXPECT_TRUE(form.QRDBTxtNOM_EMPR->AutoStretch);
  EXPECT_DOUBLE_EQ(form.QRShpLineaSuperior->Height, 2.1);
  EXPECT_DOUBLE_EQ(form.QRLblNIT->Left, 142.6);
  // The label's name goes into the message because a failure inside the loop would not otherwise
  // tell which of the labels is off.
  for (TQRLabel* label : {form.QRLblACT_USUA, form.QRLblACT_HORA, form.QRLblACT_ESTA}) {
    EXPECT_DOUBLE_EQ(label->Top, 1.6) << label->Name().toUtf8();
    EXPECT_TRUE(label->Transparent) << label->Name().toUtf8();
  }
  EXPECT_TRUE(form.QRDBTxtACT_ESTA->Transparent);
  // The blanks around the dash belong to the caption, two before it and one after.
  EXPECT_EQ(form.QRLabel6->Caption.toUtf8(), "  - ");
  EXPECT_EQ(form.QRDBText7->DataField.toUtf8(), "DtfNomBeneficiario");
  EXPECT_TRUE(form.QRDBText7->AutoSize);
  // The child band has no parent band, although the band table expects it to belong to the report.
  EXPECT_EQ(form.QRChildBand1->ParentBand(), nullptr);

  // The master is built while the plan form is still alive, and its values differ from the plan's:
  // QRDBTxtNOM_EMPR sizes itself here and does not there. This shows that the plan form's changes
  // stay with the plan form.
  const auto master = CreateForm(Which::Master);
  EXPECT_TRUE(master->QRDBTxtNOM_EMPR->AutoSize);
  EXPECT_FALSE(master->QRLblACT_USUA->Transparent);
  EXPECT_FALSE(master->QRDBTxtACT_USUA->AutoSize);
}

}  // namespace
