// The report components: datasets found by their user names, variables asked of the
// get-value event, earlier builds kept or discarded, the preview and printer replaced by
// their overrides, wrappers and filters forgotten when they go, and the filters writing
// real PDF and JPEG files.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <memory>

#include "platform/report/FrxReport.h"
#include "tests/report/ReportBuilderTestSupport.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/PdfReadBack.h"

namespace {

class FrxReportTest : public ReportBuilderTest {
 protected:
  FrxReportTest() {
    plans->setDataSet(data.get());
    plans->setUserName(u"Planes");
    plans->setDescription(u"Planes");
    report->addDataSet(plans);
    ReportBand master = Band("MasterData1", ReportBandKind::MasterData, 10,
                             {TextObject("Nombre", "[Planes.\"NAME\"]", 0, 0, 80, 5)});
    // Must match the wrapper's user name set above, as must the prefix in [Planes."NAME"];
    // otherwise the band has no dataset to walk.
    master.dataSet = "Planes";
    ReportTemplate layout = LetterTemplate(
        {master, Band("PageFooter1", ReportBandKind::PageFooter, 5,
                      {TextObject("Usuario", "Usuario: [gStCodUsua]", 0, 0, 80, 5)})});
    // Both variables are declared without a value, which leaves it to the build to ask OnGetValue
    // for the one the footer uses.
    layout.variables = {{"gStCodUsua", " Globales", ""}, {"gSmCodEmpr", " Reporte", ""}};
    report->setTemplate(layout);
    report->OnGetValue = [this](const UnicodeString& name, Variant& value) {
      // Each name is recorded before any answer, and value stays untouched for names other than
      // gStCodUsua, so asked also shows requests that got no value.
      asked.push_back(name.toUtf8());
      if (name == u"gStCodUsua") value = Variant(UnicodeString(u"ANA"));
    };
  }

  std::vector<std::string> textsOfFirstPage() const {
    std::vector<std::string> texts;
    // Using at(0) makes a report without pages throw instead of reading past the end.
    for (const PreparedText* text : TextsOn(report->PreparedPages().pages.at(0)))
      texts.push_back(Joined(*text));
    return texts;
  }

  // The test's own folder, removed with the fixture.
  std::string folder() const { return folder_.path().toStdString(); }

  QTemporaryDir folder_;
  // Declared first and so destroyed last: data goes while the wrapper that refers to it may still
  // exist, and the wrapper has to cope with that.
  std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
  std::unique_ptr<TClientDataSet> data = CountedDataSet(3);
  TfrxDBDataset* plans = new TfrxDBDataset(owner.get());
  TfrxReport* report = new TfrxReport(owner.get());
  std::vector<std::string> asked;
};

TEST_F(FrxReportTest, BuildFindsDataSetsByUserNameAndAsksForVariablesWithoutValue) {
  ASSERT_TRUE(report->PrepareReport());
  const auto texts = textsOfFirstPage();
  // ANA can only come from the event handler, since the template holds nothing but the
  // placeholder.
  for (const char* text : {"Registro 1", "Registro 2", "Registro 3", "Usuario: ANA"})
    EXPECT_NE(std::ranges::find(texts, text), texts.end()) << text;
  EXPECT_NE(std::ranges::find(asked, "gStCodUsua"), asked.end());
}

TEST_F(FrxReportTest, TheDataSetIsClosedAfterTheBuildOnlyWhenTheWrapperSaysSo) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "CloseDataSource" : "left open");
    // Both passes need an open dataset at the start, or finding it closed after the second would
    // prove nothing.
    if (!data->Active()) data->Open();
    plans->setCloseDataSource(close);
    report->PrepareReport();
    EXPECT_EQ(data->Active(), !close);
  }
}

TEST_F(FrxReportTest, AnEarlierBuildIsDiscardedOrKept) {
  report->PrepareReport();
  ASSERT_EQ(report->PreparedPages().pages.size(), 1u);
  // With false the earlier page is kept and the new one added, 1 + 1 = 2; ShowReport(true) below
  // discards both and previews a single page.
  report->PrepareReport(false);
  EXPECT_EQ(report->PreparedPages().pages.size(), 2u);

  size_t previewed = 0;
  report->previewOverride = [&](const PreparedReport& pages) {
    previewed = pages.pages.size();
    EXPECT_EQ(&pages, &report->PreparedPages());
  };
  report->ShowReport(true);
  EXPECT_EQ(previewed, 1u);
}

TEST_F(FrxReportTest, PrintSendsTheFreshBuildAndNothingWhenNoPageWasBuilt) {
  int printed = 0;
  report->printOverride = [&](const PreparedReport& pages) {
    ++printed;
    EXPECT_EQ(pages.pages.size(), 1u);
  };
  // Leaves two pages prepared, so the one page the override receives shows that Print builds
  // afresh.
  report->PrepareReport();
  report->PrepareReport(false);
  EXPECT_TRUE(report->Print());
  EXPECT_EQ(printed, 1);

  ReportTemplate layout = report->Template();
  layout.printIfEmpty = false;
  report->setTemplate(layout);
  // Zero records together with printIfEmpty off yield no page, so Print returns false and the
  // count stays at 1. This dataset is destroyed before the fixture's wrapper, which must then
  // forget it.
  const auto none = CountedDataSet(0);
  plans->setDataSet(none.get());
  EXPECT_FALSE(report->Print());
  EXPECT_EQ(printed, 1);
}

TEST_F(FrxReportTest, AWrapperOrDataSetThatGoesAwayIsForgotten) {
  // The wrapper stays registered with the report but now holds no dataset, so a build must throw
  // instead of using the destroyed one.
  data.reset();
  EXPECT_EQ(plans->DataSet(), nullptr);
  EXPECT_THROW(report->PrepareReport(), Exception);

  delete plans;
  EXPECT_TRUE(report->DataSets().empty());
}

TEST_F(FrxReportTest, AMissingTemplateFileIsNamedAndTheLayoutKept) {
  const std::string path = folder() + "/no-existe.json";
  EXPECT_EQ(MessageOf([&] { report->LoadFromFile(path); }),
            "La plantilla de informe '" + path + "' no se puede abrir");
  // The name came with the fixture's template, so finding it here shows that the failed load
  // replaced nothing.
  EXPECT_EQ(report->Template().name, "Prueba");
  EXPECT_TRUE(report->PrepareReport());
}

TEST_F(FrxReportTest, TheFiltersWriteThePreparedPages) {
  report->PrepareReport();
  TfrxPDFExport pdf(owner.get());
  const std::string path = folder() + "/planes.pdf";
  pdf.Export(report->PreparedPages(), path);
  const PdfReadBack back(path);
  EXPECT_EQ(back.pageCount(), 1);
  EXPECT_EQ(back.find("Registro 2").size(), 1u);
  EXPECT_EQ(back.find("Usuario: ANA").size(), 1u);

  TfrxJPEGExport jpeg(owner.get());
  const auto images = jpeg.Export(report->PreparedPages(), folder(), "planes");
  ASSERT_EQ(images, std::vector<std::string>{folder() + "/planes.jpg"});
  std::ifstream in(images.front(), std::ios::binary);
  char magic[2] = {};
  in.read(magic, 2);
  // A plain char may be signed and would then hold 0xFF as -1, so both bytes are cast before the
  // comparison. FF D8 is the marker that opens a JPEG file.
  EXPECT_EQ(static_cast<unsigned char>(magic[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(magic[1]), 0xD8);
}

// A logo drawn on the page of every PDF the filter writes, not only the process's first.
TEST_F(FrxReportTest, EveryPdfCarriesThePicture) {
  QImage logo(96, 48, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(logo.save(&buffer, "BMP"));
  DataPacket packet;
  packet.fields = {{"LOGO", TFieldType::ftBlob, 0, false}};
  // The length is passed explicitly because BMP data contains zero bytes, at which a C string
  // would end.
  packet.values.push_back(Variant::fromAnsiBytes(std::string_view(bmp.constData(), bmp.size())));
  TClientDataSet company(nullptr);
  company.setData(packet);
  auto* wrapper = new TfrxDBDataset(owner.get());
  wrapper->setUserName(u"Empresa");
  wrapper->setDataSet(&company);
  report->addDataSet(wrapper);
  ReportTemplate layout = report->Template();
  ReportObject picture;
  picture.name = "Picture1";
  picture.kind = ReportObjectKind::Picture;
  picture.width = 40;
  picture.height = 25;
  picture.dataSet = "Empresa";
  picture.dataField = "LOGO";
  picture.centerPicture = true;
  layout.bands.push_back(Band("PageHeader1", ReportBandKind::PageHeader, 25, {picture}));
  report->setTemplate(layout);

  TfrxPDFExport pdf(owner.get());
  for (const char* name : {"/primero.pdf", "/segundo.pdf"}) {
    SCOPED_TRACE(name);
    report->PrepareReport();
    pdf.Export(report->PreparedPages(), folder() + name);
    EXPECT_EQ(PdfReadBack(folder() + name).imageCount(1), 1);
  }
}

}  // namespace
