// The form-based report's components: what toTemplate makes of them, how they follow the
// datasets and bands they borrow, and a build through the engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "platform/db/TClientDataSet.h"
#include "platform/report/QRBand.h"
#include "platform/report/QRChildBand.h"
#include "platform/report/QRDBImage.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRSysData.h"
#include "platform/report/QuickRep.h"
#include "platform/vcl/Application.h"

namespace {

// Tests the form-based report from two sides: the ReportTemplate that toTemplate makes of a small
// form, and the pages that Prepare builds from it. SetUp assembles one form whose report, bands,
// components and dataset point at each other. A test then changes a property, deletes a component
// or swaps the data, and converts or builds again. The raw pointers in the fixture belong to
// form_, so a test may delete one early but must not use that pointer afterwards. Names set in
// SetUp matter, because the expected templates and error messages repeat them.
UnicodeString U(const char* utf8) { return UnicodeString::fromUtf8(utf8); }

// A form with a report: a page header, a detail band walking "Planes" (three rows), a
// summary and a child band after the detail.
class QuickRepTest : public ::testing::Test {
 protected:
  // The parameterized fixtures below inherit this static, and gtest runs it once for each suite,
  // so Initialize has to bear being called up to three times in one process.
  static void SetUpTestSuite() { App().Initialize(); }

  // Builds the whole form afresh for each test. The order in which the bands join the report
  // counts: header, detail, summary, child is the order the template is expected to list them in.
  void SetUp() override {
    DataPacket packet;
    packet.fields = {{"NOMBRE", TFieldType::ftString, 40, false}};
    for (const char* name : {"Ana", "Luis", "Eva"}) {
      // The values form one flat list read across the fields. With a single field each value
      // pushed is a row of its own, so three names make three rows.
      packet.values.push_back(Variant(AnsiString::fromUnicode(U(name))));
    }
    plans_ = new TClientDataSet(form_.get());
    // The template refers to a dataset by its component name, so this name has to be set before
    // anything is converted.
    plans_->setName(U("Planes"));
    plans_->setData(packet);

    report_ = make<TQuickRep>("Informe");
    report_->setDataSet(plans_);
    // The brackets are deliberate input: the report engine marks expressions with them, and the
    // ReportTitle case checks that these come out as plain text.
    report_->ReportTitle = U("Listado [de] planes");
    header_ = band("Cabecera", TQRBandType::rbPageHeader, 20);
    detail_ = band("Detalle", TQRBandType::rbDetail, 6);
    summary_ = band("Resumen", TQRBandType::rbSummary, 8);
    // Made directly and not through band(), which creates plain TQRBand objects. It joins the
    // report like the others and is then tied to the detail band.
    child_ = make<TQRChildBand>("DetalleHija");
    child_->Height = 4;
    child_->setReport(report_);
    child_->setParentBand(detail_);

    caption_ = place<TQRLabel>("Etiqueta", header_, 10, 2, 30, 4);
    caption_->Caption = U("Página:");
    name_ = place<TQRDBText>("Nombre", detail_, 5, 1, 40, 4.5);
    name_->setDataSet(plans_);
    name_->DataField = U("NOMBRE");
    // This component gets a font of its own while caption_ gets none, so one template shows both
    // the explicit font and the fallback to the report's.
    name_->Font = ReportFont{"Times New Roman", 11, true};
    count_ = place<TQRSysData>("Cuenta", summary_, 100, 1, 20, 4.5);
    count_->Data = TQRSysDataType::qrsDetailCount;
  }

  template <class T>
  T* make(const char* name) {
    // The form owns the new component, so the caller has nothing to free. Deleting one by hand is
    // still possible, as the tests on detaching do.
    auto* component = new T(form_.get());
    component->setName(U(name));
    return component;
  }
  TQRBand* band(const char* name, TQRBandType type, double height) {
    auto* b = make<TQRBand>(name);
    b->BandType = type;
    b->Height = height;
    b->setReport(report_);
    return b;
  }
  // Bounds are in millimetres from the band's corner, in the order left, top, width, height.
  template <class T>
  T* place(const char* name, TQRBand* on, double left, double top, double width, double height) {
    auto* part = make<T>(name);
    part->setBounds(left, top, width, height);
    part->setParentBand(on);
    return part;
  }

  // Returns a reference into the template, so pass a template that outlives the result and not a
  // temporary. An unknown name throws, which gtest reports as a failure of that test.
  static const ReportBand& bandOf(const ReportTemplate& t, const std::string& name) {
    for (const ReportBand& b : t.bands) {
      if (b.name == name) return b;
    }
    throw std::runtime_error("no band " + name);
  }

  // The owner of the components made in SetUp; destroying it at the end of a test frees those the
  // test has not deleted itself.
  std::unique_ptr<TComponent> form_ = std::make_unique<TComponent>(nullptr);
  TClientDataSet* plans_ = nullptr;
  TQuickRep* report_ = nullptr;
  TQRBand* header_ = nullptr;
  TQRBand* detail_ = nullptr;
  TQRBand* summary_ = nullptr;
  TQRChildBand* child_ = nullptr;
  TQRLabel* caption_ = nullptr;
  TQRDBText* name_ = nullptr;
  TQRSysData* count_ = nullptr;
};

TEST_F(QuickRepTest, StartsWithTheSuitesPageFontAndOptions) {
  // Built without an owner and apart from the fixture's report, so the values seen are the
  // defaults and nothing that SetUp assigned.
  TQuickRep fresh(nullptr);
  const ReportTemplate t = fresh.toTemplate();
  // Letter paper in millimetres: 8.5 in x 25.4 = 215.9 wide and 11 in x 25.4 = 279.4 high.
  EXPECT_DOUBLE_EQ(t.page.width, 215.9);
  EXPECT_DOUBLE_EQ(t.page.height, 279.4);
  EXPECT_FALSE(t.page.landscape);
  for (double margin :
       {t.page.marginLeft, t.page.marginTop, t.page.marginRight, t.page.marginBottom}) {
    EXPECT_DOUBLE_EQ(margin, 10);
  }
  EXPECT_FALSE(t.printIfEmpty);
  EXPECT_TRUE(t.pageHeaderOnFirst);
  EXPECT_TRUE(t.pageFooterOnLast);
  EXPECT_EQ(fresh.Font.family, "Arial");
  EXPECT_EQ(fresh.Font.points, 10);
  EXPECT_EQ(fresh.Page.Columns, 1);
  EXPECT_EQ(fresh.Page.Zoom, 100);
  EXPECT_EQ(fresh.PrinterSettings.Copies, 1);
  EXPECT_EQ(fresh.PrinterSettings.FirstPage, 0);
  EXPECT_EQ(fresh.PrinterSettings.LastPage, 0);
  EXPECT_EQ(fresh.PreviewSettings.Width, 500);
  EXPECT_EQ(fresh.PreviewSettings.DefaultZoom, TQRZoomState::ZoomToFit);
}

TEST_F(QuickRepTest, LandscapeTurnsThePaper) {
  report_->Page.Orientation = TQROrientation::poLandscape;
  const ReportTemplate t = report_->toTemplate();
  EXPECT_TRUE(t.page.landscape);
  // Width and height arrive already exchanged, in addition to the landscape flag; code reading the
  // template must not turn them a second time.
  EXPECT_DOUBLE_EQ(t.page.width, 279.4);
  EXPECT_DOUBLE_EQ(t.page.height, 215.9);
}

TEST_F(QuickRepTest, BandsKeepTheirOrderKindsDataSetAndChild) {
  const ReportTemplate t = report_->toTemplate();
  ASSERT_EQ(t.bands.size(), 4u);
  EXPECT_EQ(t.bands[0].name, "Cabecera");
  EXPECT_EQ(t.bands[0].kind, ReportBandKind::PageHeader);
  EXPECT_EQ(t.bands[1].kind, ReportBandKind::Detail);
  // SetUp gives the dataset to the report and not to the band, so the detail band takes its name
  // from there. The summary, which walks no records, stays without one.
  EXPECT_EQ(t.bands[1].dataSet, "Planes");
  // Parent and child are linked by name, not by position: the child is the last band of the list,
  // with the summary between them.
  EXPECT_EQ(t.bands[1].child, "DetalleHija");
  EXPECT_EQ(t.bands[2].kind, ReportBandKind::Summary);
  EXPECT_EQ(t.bands[2].dataSet, "");
  EXPECT_EQ(t.bands[3].kind, ReportBandKind::Child);
  EXPECT_DOUBLE_EQ(t.bands[3].height, 4);
}

TEST_F(QuickRepTest, ComponentsBecomeTheEnginesObjects) {
  const ReportTemplate t = report_->toTemplate();
  const ReportObject& label = bandOf(t, "Cabecera").objects.at(0);
  EXPECT_EQ(label.text, "Página:");
  EXPECT_TRUE(label.autoWidth);
  EXPECT_EQ(label.font.family, "Arial");  // the report's font
  EXPECT_EQ(label.fill, clWhite);
  const ReportObject& name = bandOf(t, "Detalle").objects.at(0);
  EXPECT_EQ(name.kind, ReportObjectKind::Text);
  EXPECT_EQ(name.dataSet, "Planes");
  EXPECT_EQ(name.dataField, "NOMBRE");
  // A bound component carries its value through dataSet and dataField, so its literal text has to
  // stay empty.
  EXPECT_EQ(name.text, "");
  EXPECT_EQ(name.font.family, "Times New Roman");
  EXPECT_TRUE(name.font.bold);
  EXPECT_DOUBLE_EQ(name.left, 5);
  EXPECT_DOUBLE_EQ(name.height, 4.5);
  EXPECT_EQ(bandOf(t, "Resumen").objects.at(0).text, "[COUNT(Detalle)]");
}

TEST_F(QuickRepTest, StretchAndTransparencyReachTheObject) {
  name_->AutoSize = false;
  name_->AutoStretch = true;
  name_->Transparent = true;
  // toObject converts a single component; it is handed the report because some results depend on
  // it, such as the inherited font or the name of the detail band.
  const ReportObject o = name_->toObject(*report_);
  EXPECT_FALSE(o.autoWidth);
  EXPECT_EQ(o.stretch, ReportStretch::Actual);
  EXPECT_EQ(o.fill, clNoFill);
}

// One kind of system value and the text expected for it. The name becomes the test's suffix, so it
// must be unique and made of letters and digits.
struct SysDataCase {
  const char* name;
  TQRSysDataType data;
  std::string text;
};

class QuickRepSysDataTest : public QuickRepTest,
                            public ::testing::WithParamInterface<SysDataCase> {};

TEST_P(QuickRepSysDataTest, PrintsTheEnginesValue) {
  // Replaces the detail count that SetUp gave this component, so one object serves all the cases.
  count_->Data = GetParam().data;
  EXPECT_EQ(count_->toObject(*report_).text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, QuickRepSysDataTest,
    ::testing::Values(
        SysDataCase{"PageNumber", TQRSysDataType::qrsPageNumber, "[PAGE#]"},
        SysDataCase{"Date", TQRSysDataType::qrsDate, "[DATE]"},
        SysDataCase{"Time", TQRSysDataType::qrsTime, "[TIME]"},
        SysDataCase{"DetailCount", TQRSysDataType::qrsDetailCount, "[COUNT(Detalle)]"},
        // Brackets in the title print as written, not as an expression.
        SysDataCase{"ReportTitle", TQRSysDataType::qrsReportTitle, "['Listado [de] planes']"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuickRepTest, DetailCountWithoutADetailBandIsZero) {
  // The child band is still in the report but does not stand in for the detail band. With no band
  // to name in COUNT, the text is a plain 0 without brackets.
  delete detail_;
  EXPECT_EQ(count_->toObject(*report_).text, "0");
}

// A shape type with the object expected from it; rect lists left, top, width and height in that
// order.
struct ShapeCase {
  const char* name;
  TQRShapeType shape;
  ReportObjectKind kind;
  ReportRect rect;  // what the object's frame becomes
};

class QuickRepShapeTest : public QuickRepTest, public ::testing::WithParamInterface<ShapeCase> {};

// All cases share a frame at 10, 2 that is 100 wide and 0.8 high. A horizontal line lies at 2 +
// 0.8 / 2 = 2.4 with no height, a vertical one at 10 + 100 / 2 = 60 with no width, and a rectangle
// keeps the frame as it is.
TEST_P(QuickRepShapeTest, LinesRunThroughTheMiddleOfTheirFrame) {
  auto* shape = place<TQRShape>("Forma", header_, 10, 2, 100, 0.8);
  shape->Shape = GetParam().shape;
  shape->Pen.Width = 3;
  const ReportObject o = shape->toObject(*report_);
  EXPECT_EQ(o.kind, GetParam().kind);
  EXPECT_NEAR(o.left, GetParam().rect.left, 1e-9);
  EXPECT_NEAR(o.top, GetParam().rect.top, 1e-9);
  EXPECT_NEAR(o.width, GetParam().rect.width, 1e-9);
  EXPECT_NEAR(o.height, GetParam().rect.height, 1e-9);
  // Pen widths are pixels at 96 to the inch, so 3 pixels become 3 x 25.4 / 96 = 0.79375 mm.
  EXPECT_NEAR(o.penWidth, 3 * 25.4 / 96, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QuickRepShapeTest,
    ::testing::Values(
        ShapeCase{
            "HorizontalLine", TQRShapeType::qrsHorLine, ReportObjectKind::Line, {10, 2.4, 100, 0}},
        ShapeCase{
            "VerticalLine", TQRShapeType::qrsVertLine, ReportObjectKind::Line, {60, 2, 0, 0.8}},
        ShapeCase{
            "Rectangle", TQRShapeType::qrsRectangle, ReportObjectKind::Shape, {10, 2, 100, 0.8}}),
    [](const auto& info) { return std::string(info.param.name); });

// Deletes the parts one after another and checks after each step that the survivors hold no
// pointer to what is gone. The steps build on each other, so their order cannot be changed freely.
TEST_F(QuickRepTest, BandsAndComponentsLetGoOfEachOther) {
  delete caption_;
  EXPECT_TRUE(header_->Printables().empty());
  delete detail_;
  EXPECT_EQ(name_->ParentBand(), nullptr);
  EXPECT_EQ(child_->ParentBand(), nullptr);
  // Losing its parent does not take the child out of the report: of four bands only the detail is
  // gone.
  EXPECT_EQ(report_->Bands().size(), 3u);
  // A new parent takes the child from nobody; the earlier parent keeps no stale link.
  child_->setParentBand(summary_);
  EXPECT_EQ(summary_->ChildBand(), child_);
  delete child_;
  EXPECT_FALSE(summary_->HasChild());
  delete report_;
  EXPECT_EQ(header_->Report(), nullptr);
}

TEST_F(QuickRepTest, ADataSetThatGoesAwayLeavesNothingBound) {
  // The report and the text component both borrow this dataset, and both must drop it when it is
  // destroyed.
  delete plans_;
  EXPECT_EQ(report_->DataSet(), nullptr);
  EXPECT_EQ(name_->DataSet(), nullptr);
  const ReportTemplate t = report_->toTemplate();
  EXPECT_EQ(bandOf(t, "Detalle").dataSet, "");
  // DataField was assigned in SetUp, but without a dataset the object must not name a field the
  // engine would have nowhere to look up.
  EXPECT_EQ(bandOf(t, "Detalle").objects.at(0).dataField, "");
}

TEST_F(QuickRepTest, PrepareBuildsEveryRecordAndTheCount) {
  bool asked = false;
  report_->OnBeforePrint = [&](TComponent* sender, bool& print) {
    // Stays false unless the handler is given the report itself as sender and a print flag that
    // starts out true.
    asked = sender == report_ && print;
  };
  const PreparedReport built = report_->Prepare();
  EXPECT_TRUE(asked);
  ASSERT_EQ(built.pages.size(), 1u);
  std::vector<std::string> texts;
  for (const auto& item : built.pages[0].items) {
    if (const auto* t = std::get_if<PreparedText>(&item)) {
      // Each laid out line is an entry of its own, so a name that wrapped by mistake would show up
      // as an extra entry.
      for (const auto& line : t->lines) texts.push_back(t->name + "=" + line.toUtf8());
    }
  }
  // The header comes first, then the three records in dataset order, then the count, which has
  // seen all three. The child band holds no objects and so adds no text.
  EXPECT_EQ(texts, (std::vector<std::string>{"Etiqueta=Página:", "Nombre=Ana", "Nombre=Luis",
                                             "Nombre=Eva", "Cuenta=3"}));
}

TEST_F(QuickRepTest, ABeforePrintHandlerCanCancelTheBuild) {
  report_->OnBeforePrint = [](TComponent*, bool& print) { print = false; };
  const PreparedReport built = report_->Prepare();
  EXPECT_TRUE(built.pages.empty());
  // A cancelled build still returns a report that carries its name, just without pages.
  EXPECT_EQ(built.name, "Informe");
}

TEST_F(QuickRepTest, AnEmptyDataSetPrintsNoPage) {
  // Keeps the field but removes the rows. As printIfEmpty is false by default, the header and
  // summary do not make a page by themselves.
  plans_->setData(DataPacket{{{"NOMBRE", TFieldType::ftString, 40, false}}, {}});
  EXPECT_TRUE(report_->Prepare().pages.empty());
}

TEST_F(QuickRepTest, DataSetsItCannotNameAreRefused) {
  auto* other = new TClientDataSet(nullptr);
  // This dataset has no owner, so the test frees it. That happens before the fixture goes, while
  // name_ still points at it, and relies on the unbinding that the test on a vanishing dataset
  // checks.
  std::unique_ptr<TClientDataSet> owned(other);
  other->setName(U("Planes"));
  // The report still uses plans_, so two different datasets named Planes are now in play, and a
  // lookup by name could not tell them apart.
  name_->setDataSet(other);
  // Catches the exception by hand so that the message can be compared too. FAIL leaves the test at
  // once, so the second half does not run if the first is wrong.
  try {
    report_->Prepare();
    FAIL() << "two datasets of one name were accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toUtf8(), "Dos conjuntos de datos del informe se llaman Planes");
  }
  // Clearing the name removes the clash and leads to the other refusal, whose message names the
  // component that uses the dataset.
  other->setName(UnicodeString());
  try {
    report_->toTemplate();
    FAIL() << "a dataset without a name was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().toUtf8(), "El conjunto de datos de Nombre no tiene nombre");
  }
}

}  // namespace
