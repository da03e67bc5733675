// The plan report form: what its creation sets, how it finds the plan dataset by name,
// its page-setup dialog, and its layout built by the engine on an in-memory plan dataset.

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "module/reports/RptNmPledu.h"
#include "platform/report/PrinterSetupDialog.h"
#include "platform/report/QRDBText.h"
#include "platform/report/QRLabel.h"
#include "platform/report/QuickRep.h"
#include "platform/report/ReportBuilder.h"
#include "platform/vcl/Create.h"
#include "tests/reports/ReportFormFixture.h"

namespace {

// The texts of the first page of `built`, each as "name=its lines joined by blanks".
std::vector<std::string> PageTexts(const PreparedReport& built) {
  std::vector<std::string> texts;
  for (const auto& item : built.pages.at(0).items) {
    if (const auto* t = std::get_if<PreparedText>(&item)) {
      std::string all;
      for (const auto& line : t->lines) all += (all.empty() ? "" : " ") + line.toUtf8();
      texts.push_back(t->name + "=" + all);
    }
  }
  return texts;
}

class RptNmPleduTest : public ReportFormTest {
 protected:
  // The page-setup test installs a responder that captures its locals by reference. Replacing it
  // with an empty one after each test keeps a later dialog from calling into variables that no
  // longer exist.
  void TearDown() override { SetPrinterSetupResponder({}); }
  std::unique_ptr<TRptNmPledu> create() {
    return std::unique_ptr<TRptNmPledu>(Create<TRptNmPledu>(nullptr));
  }
};

// The data module exists before the form here, so the plan dataset can be bound as soon as the
// form is created.
TEST_F(RptNmPleduTest, CreationBindsThePlansAndSetsTheTitles) {
  makeDataModule();
  const auto form = create();
  EXPECT_EQ(form->Name().toUtf8(), "RptNmPledu");
  EXPECT_EQ(form->QCKReporte->DataSet(), plans_);
  EXPECT_EQ(form->QCKReporte->ReportTitle.toUtf8(), "NOMINA - Plan Educacional");
  EXPECT_EQ(form->QRLblDescripcion->Caption.toUtf8(), "Plan Educacional");
  EXPECT_EQ(form->QRDBText5->DataSet(), plans_);
  EXPECT_EQ(form->QRDBText5->DataField.toUtf8(), "DtfNmbEmpl");
  EXPECT_EQ(form->QRDBText13->DataSet(), plans_);
  // The audit columns' texts stay unbound.
  EXPECT_EQ(form->QRDBTxtACT_USUA->DataSet(), nullptr);
}

// The reverse order of the test above: the form comes first and its dataset stays null until the
// data module appears. The form is never told to look again, so the binding has to happen by
// itself.
TEST_F(RptNmPleduTest, WithoutTheDataModuleItWaitsForThePlansAndLetsThemGo) {
  const auto form = create();
  EXPECT_EQ(form->QCKReporte->DataSet(), nullptr);
  // The title does not depend on the dataset, so it is set even while nothing is bound.
  EXPECT_EQ(form->QCKReporte->ReportTitle.toUtf8(), "NOMINA - Plan Educacional");
  makeDataModule();
  EXPECT_EQ(form->QCKReporte->DataSet(), plans_);
  EXPECT_EQ(form->QRDBText1->DataSet(), plans_);
  // The form outlives the data module here. Both the report and its texts have to drop their
  // pointers, or they would point at a freed dataset.
  dataModule_.reset();
  EXPECT_EQ(form->QCKReporte->DataSet(), nullptr);
  EXPECT_EQ(form->QRDBText1->DataSet(), nullptr);
}

TEST_F(RptNmPleduTest, ThePageSetupDialogIsThereBeforeAndAfterABuild) {
  makeDataModule();
  const auto form = create();
  int shown = 0;
  // The responder answers in place of a user, and its true is what Execute is expected to return.
  // It also checks that the dialog it receives is the form's own component.
  SetPrinterSetupResponder([&](TPrinterSetupDialog& dialog) {
    EXPECT_EQ(&dialog, form->PrinterSetupDialog1);
    ++shown;
    return true;
  });
  EXPECT_TRUE(form->PrinterSetupDialog1->Execute());
  // The build sits between the two Execute calls to show that turning the form into a template and
  // building it leaves the dialog usable.
  EXPECT_FALSE(BuildReport(form->QCKReporte->toTemplate(), planInputs()).pages.empty());
  EXPECT_TRUE(form->PrinterSetupDialog1->Execute());
  EXPECT_EQ(shown, 2);
}

// The form's layout, built on the two plans and a company: the header, title,
// description, every plan's fields and the count print.
TEST_F(RptNmPleduTest, ItsLayoutBuildsOnThePlans) {
  makeDataModule();
  const auto form = create();

  const ReportTemplate layout = form->QCKReporte->toTemplate();
  EXPECT_EQ(layout.name, "QCKReporte");
  EXPECT_EQ(layout.title, "NOMINA - Plan Educacional");
  const PreparedReport built = BuildReport(layout, planInputs());
  ASSERT_EQ(built.pages.size(), 1u);
  const std::vector<std::string> texts = PageTexts(built);
  auto has = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  for (const char* expected :
       {"QRDBTxtNOM_EMPR=Norvane Labs S.A.S.", "QRDBTxtNIT_EMPR=900.123.456-7",
        "QRSysDatReportTitle=NOMINA - Plan Educacional", "QRLblDescripcion=Plan Educacional",
        "QRSysDatPagina=1", "QRLabel1=Identificación: ", "QRDBText5=Ana María", "QRDBText6=Gil",
        "QRDBText11=Pensión", "QRDBText12=1.500.000", "QRLabel6=  - ",
        "QRLblRegistros=Número de Registros de Detalle:", "QRSysDatRegistros=2",
        "QRNorvaneLabs=Norvane Labs"}) {
    EXPECT_TRUE(has(expected)) << expected;
  }
}

struct DetailText {
  const char* field;   // of the plan dataset
  const char* object;  // the detail's data text that shows it
  const char* value;   // the plan's value of that field alone
};

const DetailText kDetailTexts[] = {
    {"COD_EMPL", "QRDBText1", "EMPLEADO-CODIGO"},
    {"DtfNmbEmpl", "QRDBText5", "EMPLEADO-NOMBRE"},
    {"DtfApeEmpl", "QRDBText6", "EMPLEADO-APELLIDO"},
    {"COD_BENE", "QRDBText2", "BENEFICIARIO-CODIGO"},
    {"DtfNomBeneficiario", "QRDBText7", "BENEFICIARIO-NOMBRE"},
    {"DtfApeBeneficiario", "QRDBText8", "BENEFICIARIO-APELLIDO"},
    {"COD_TERC", "QRDBText3", "TERCERO-CODIGO"},
    {"DtfNomTercero", "QRDBText9", "TERCERO-NOMBRE"},
    {"DtfApeTercero", "QRDBText10", "TERCERO-APELLIDO"},
    {"COD_CONC", "QRDBText4", "CONCEPTO-CODIGO"},
    {"DtfNomConce", "QRDBText11", "CONCEPTO-NOMBRE"},
    {"VAL_PLAN", "QRDBText12", "VALOR-PLAN"},
    {"FEC_PAGO", "QRDBText13", "FECHA-PAGO"},
};

// One plan whose every field holds a value of its own: each data text of the detail, built,
// shows exactly its own field's value, once.
TEST_F(RptNmPleduTest, EachDetailTextShowsItsOwnField) {
  std::vector<const char*> plan;
  for (const char* field : planFields()) {
    const auto* c =
        std::find_if(std::begin(kDetailTexts), std::end(kDetailTexts),
                     [&](const DetailText& d) { return std::string(d.field) == field; });
    ASSERT_NE(c, std::end(kDetailTexts)) << field;
    plan.push_back(c->value);
  }
  makeDataModule({plan});
  const auto form = create();
  const std::vector<std::string> texts =
      PageTexts(BuildReport(form->QCKReporte->toTemplate(), planInputs()));
  for (const DetailText& c : kDetailTexts) {
    const std::string name = std::string(c.object) + "=";
    std::vector<std::string> shown;
    for (const std::string& text : texts) {
      if (text.starts_with(name)) shown.push_back(text.substr(name.size()));
    }
    EXPECT_EQ(shown, std::vector<std::string>{c.value}) << c.object << " (" << c.field << ")";
  }
}

}  // namespace
