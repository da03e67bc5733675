// The plan window on a real server: its record form and grid as a clerk finds them, the
// creation and the company switch with the help links they build, and what this load's
// extra parameters may and may not do to the records shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "platform/vcl/Application.h"
#include "suite/base/ExcelExportCommand.h"
#include "tests/controls/ModalDialog.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/SignedOnModule.h"
#include "tests/vcl/ActiveForm.h"

namespace {

// Works on the plan window of a signed-on module and reads the outcome from its controls, the plan
// data set and the session globals. A company switch goes through cmbEmpresa, by setCodigo or by
// calling cmbEmpresaChange, and the record count afterwards shows which conditions the plans were
// opened with. Some tests install process-wide hooks or flags, such as the request hook, the
// save-file responder and gBoParamsCarga, and put them back before they end.
constexpr TColor kGrey = 15329769;

class PlanWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the module is built: this global outlives a test, and left true it would let
    // an earlier test's parameters narrow the records counted here.
    gBoParamsCarga = false;
    module_ = std::make_unique<SignedOnModule>("sqlite");
  }
  void TearDown() override { module_.reset(); }

  TFrmNmPledu& window() { return module_->window(); }
  SClientDataSet& plans() { return *module_->dm().QrzUvAraru; }

  std::unique_ptr<SignedOnModule> module_;
};

// The look of one edit as a row of the table below. The flags are independent: DBEdtDtfNmbEmpl is
// grey yet not read-only, and DBEdit6 is grey and disabled without being read-only.
struct EditCase {
  const char* name;
  const char* field;
  bool ownSource;  // DataSource1 rather than dtsFrm
  bool grey;
  bool readOnly;
  bool enabled;
};

TEST_F(PlanWindow, EveryEditShowsItsFieldFromItsSourceWithItsLook) {
  const std::vector<EditCase> cases = {
      {"DBEdtNroCont", "NRO_CONT", false, true, true, true},
      {"DBEdtCodEmpl", "COD_EMPL", false, false, false, true},
      {"DBEdtDtfNmbEmpl", "DtfNmbEmpl", false, true, false, true},
      {"DBEdtDtfApeEmpl", "DtfApeEmpl", false, true, false, true},
      {"DBEdtDtfCodInte", "DtfCodInte", false, true, true, true},
      {"DBEdit1", "RMT_PLED", true, true, true, true},
      {"DBEdit2", "COD_BENE", false, false, false, true},
      {"DBEdit8", "DtfNomBeneficiario", false, false, false, true},
      {"DBEdit9", "DtfApeBeneficiario", false, false, false, true},
      {"DBEdit4", "FEC_PAGO", false, false, false, true},
      {"DBEdit5", "COD_TERC", false, false, false, true},
      {"DBEdit10", "DtfNomTercero", false, false, false, true},
      {"DBEdit11", "DtfApeTercero", false, false, false, true},
      {"DBEdit3", "VAL_PLAN", false, false, false, true},
      {"DBEdit6", "IND_OPER", true, true, false, false},
      {"DBEdit7", "COD_CONC", false, false, false, true},
      {"DBEdit12", "DtfNomConce", false, false, false, true},
      {"DBEdit13", "NUM_CUOT", false, false, false, true},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast gives null both for a missing component and for one of another class. The assertion
    // ends the test there, since the lines after it dereference the pointer.
    auto* edit = dynamic_cast<TDBEdit*>(window().FindComponent(UnicodeString::fromUtf8(c.name)));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->DataField().toUtf8(), c.field);
    // The two sources are different objects but lead to the same data set, as the next check
    // shows.
    EXPECT_EQ(edit->DataSource(), c.ownSource ? window().DataSource1 : window().dtsFrm());
    EXPECT_EQ(edit->DataSource()->DataSet(), &plans());
    // Compares two booleans, so a row that is not grey may have any colour other than kGrey.
    EXPECT_EQ(edit->Color() == kGrey, c.grey);
    EXPECT_EQ(edit->ReadOnly(), c.readOnly);
    EXPECT_EQ(edit->Enabled(), c.enabled);
    // Compares pointers: the edit must be bound to the data set's own field object, not merely to
    // one with the same name.
    EXPECT_EQ(edit->Field(), plans().FieldByName(UnicodeString::fromUtf8(c.field)));
  }
}

TEST_F(PlanWindow, TheGridShowsTheSixteenColumnsTitledByTheirLabels) {
  const char* fields[] = {"RMT_PLED", "COD_EMPL",      "DtfNmbEmpl",         "DtfApeEmpl",
                          "NRO_CONT", "COD_BENE",      "DtfNomBeneficiario", "DtfApeBeneficiario",
                          "COD_TERC", "DtfNomTercero", "DtfApeTercero",      "VAL_PLAN",
                          "COD_CONC", "DtfNomConce",   "FEC_PAGO",           "NUM_CUOT"};
  const std::vector<TYGridVisibleColumn> columns = window().DBGFrm()->visibleColumns();
  // Asserted, because the loop below uses one index for both lists and would run past `fields` if
  // the grid had more columns.
  ASSERT_EQ(columns.size(), std::size(fields));
  for (size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(fields[i]);
    ASSERT_NE(columns[i].field, nullptr);
    EXPECT_EQ(columns[i].field->FieldName().toUtf8(), fields[i]);
    EXPECT_EQ(columns[i].title, columns[i].field->DisplayLabel());
    // The first column, RMT_PLED, is the one that cannot be edited in the grid.
    EXPECT_EQ(columns[i].column->ReadOnly(), i == 0);
  }
  EXPECT_EQ(window().DBGFrm()->DataSource(), window().dtsFrm());
}

TEST_F(PlanWindow, CreationSetsTheProgramAndTheSwitchBuildsTheHelpLinks) {
  EXPECT_EQ(window().getNombProg(), u"ZUvAraru");
  EXPECT_EQ(gByParametro, 3);
  EXPECT_EQ(gStCampoLlave, u"COD_EMPR");
  EXPECT_EQ(window().YNotas1->Usuario(), u"DEMO");
  EXPECT_EQ(gStTipoUsuario, u"A");  // written back by the server
  EXPECT_TRUE(window().DBQbe1()->SQLUpperCase());
  EXPECT_EQ(window().DBQbe1()->Dataset(), &plans());
  // Each label is paired with the code of the program its help link must open.
  const struct {
    TLabel* label;
    const char* program;
  } links[] = {{window().LblNroCont, "YNmContr"},
               {window().LblCodEmpl, "YBiEmple"},
               {window().Label2, "YBiFamil"},
               {window().Label8, "YGnTerce"},
               {window().Label15, "YNmConce"}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.program);
    EXPECT_TRUE(window().YInfoAyuda1->isLinked(link.label));
    EXPECT_EQ(window().YInfoAyuda1->programCode(link.label).toUtf8(), link.program);
  }
}

// A clerk whose type may open the contracts, employees and third parties only: every label
// keeps its own program, and the beneficiary's and the concept's labels link nothing.
TEST_F(PlanWindow, TheHelpLinksOfAUserTypeLackingProgramsKeepTheirLabels) {
  module_.reset();
  module_ = std::make_unique<SignedOnModule>("sqlite", 1, ModuleClerk{"CLARA", "C"});
  EXPECT_EQ(gStTipoUsuario, u"C");
  window().Handle();
  const struct {
    TLabel* label;
    const char* program;  // empty: no link
  } links[] = {{window().LblNroCont, "YNmContr"},
               {window().LblCodEmpl, "YBiEmple"},
               {window().Label2, ""},
               {window().Label8, "YGnTerce"},
               {window().Label15, ""}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.label->Name().toUtf8());
    const bool linked = *link.program != '\0';
    EXPECT_EQ(window().YInfoAyuda1->isLinked(link.label), linked);
    EXPECT_EQ(window().YInfoAyuda1->programCode(link.label).toUtf8(), link.program);
    ASSERT_NE(link.label->widget(), nullptr);
    EXPECT_EQ(link.label->widget()->font().underline(), linked);
    EXPECT_EQ(link.label->widget()->cursor().shape(),
              linked ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (linked) {
      std::string shown;
      WithModalDialog([&] { link.label->Click(); },
                      [&](QWidget& dialog) {
                        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                          shown = box->text().toStdString();
                      });
      EXPECT_EQ(shown.substr(0, shown.find('\n')), std::string("Programa: ") + link.program);
    } else {
      WithoutModalDialog([&] { link.label->Click(); });
    }
  }
}

TEST_F(PlanWindow, ACompanySwitchShowsThatCompanysPlansOnly) {
  // The starting point, company 1 with 340 plans, so that the 330 of company 2 prove the plans
  // were opened again.
  EXPECT_EQ(Application->Tag(), 1);
  EXPECT_EQ(plans().RecordCount(), 340);
  // Setting the code is enough to run the whole switch: tag, gStCodiEmpr and plans all change with
  // it.
  window().cmbEmpresa()->setCodigo(u"2");
  EXPECT_EQ(Application->Tag(), 2);
  EXPECT_EQ(gStCodiEmpr, u"2");
  EXPECT_EQ(plans().RecordCount(), 330);
  // The count alone could hide a mix of companies, so each record is checked. ASSERT stops at the
  // first wrong one instead of reporting hundreds.
  for (plans().First(); !plans().Eof(); plans().Next())
    ASSERT_EQ(module_->dm().QrzUvAraruCOD_EMPR->AsInteger(), 2);
  // A query by example narrows this company's plans, never reaching another's.
  window().DBQbe1()->Yquery(u" AND RMT_PLED <= 10");
  // The text starts with AND, so it joins the company's condition: 10 of the 330 plans are left.
  EXPECT_EQ(plans().RecordCount(), 10);
}

// A company asked for that is not the user's gives way to his first one, and the status
// line says so until the clerk chooses a company himself.
TEST(PlanWindowCompany, ACompanyNotTheUsersOpensHisFirstAndTheStatusLineSaysSo) {
  gBoParamsCarga = false;
  SignedOnModule module("sqlite", 5);
  TFrmNmPledu& window = module.window();
  EXPECT_EQ(Application->Tag(), 1);
  EXPECT_EQ(module.dm().QrzUvAraru->RecordCount(), 340);
  EXPECT_EQ(window.LblStatus()->Caption(),
            u"Registro 1 de 340 \u2014 Consultando \u2014 La empresa 5 no es del usuario: se "
            u"abri\u00f3 la empresa 1");
  window.cmbEmpresa()->setCodigo(u"2");
  EXPECT_EQ(window.LblStatus()->Caption(), u"Registro 1 de 330 \u2014 Consultando");
}

TEST_F(PlanWindow, TheUsersOwnCompanyOpensWithoutANotice) {
  EXPECT_EQ(window().LblStatus()->Caption(), u"Registro 1 de 340 \u2014 Consultando");
}

TEST_F(PlanWindow, AServerErrorAtTheSwitchLeavesTheHelpLinksAsTheyWere) {
  // The hook runs ahead of a request and makes just the "callMethod" ones fail, as if the
  // connection dropped in the middle of the switch.
  SignedOnModule::requests().before = [](const std::string& call, const std::string&) {
    if (call == "callMethod")
      throw EConnectionLost(u"Se perdió la conexión con el servidor de aplicaciones");
  };
  EXPECT_EQ(MessageOf([&] { window().cmbEmpresaChange(&window()); }),
            "Se perdió la conexión con el servidor de aplicaciones");
  // The hook is shared by the whole process, so it has to go before other requests are made.
  SignedOnModule::requests().before = nullptr;
  // Label15 is the last link in the table of the creation test. If the failed switch had already
  // cleared the links, its code would be gone.
  EXPECT_EQ(window().YInfoAyuda1->programCode(window().Label15), u"YNmConce");
}

TEST_F(PlanWindow, OnlyThisLoadsParametersNarrowTheRecords) {
  // Parameters come in two forms, a list of NAME=value entries and a piece of SQL in gStParHpv.
  // Both are filled here so that the flag can be seen to govern both.
  TStringList* list = NewSessionParams();
  list->Add(u"COD_CONC=500");
  gStParHpv = u"AND NUM_CUOT > 6";
  // The expected count is asked of the database itself, with the company and both conditions.
  // Without a result it becomes -1, which no record count can equal.
  const int narrowed = static_cast<int>(
      module_->db()
          .scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1 AND COD_CONC = 500 AND "
                  "NUM_CUOT > 6")
          .value_or(-1));
  gBoParamsCarga = false;  // an earlier session's list and text
  window().cmbEmpresaChange(&window());
  EXPECT_EQ(plans().RecordCount(), 340);
  gBoParamsCarga = true;  // this load's
  window().cmbEmpresaChange(&window());
  EXPECT_EQ(plans().RecordCount(), narrowed);
  // The brackets are balanced in number but not in order: the text closes one it did not open,
  // then adds an OR outside it, which would let in records beyond the company's condition. It is
  // refused, and the message quotes it.
  gStParHpv = u"AND 1 = 1) OR (1 = 1";
  EXPECT_EQ(MessageOf([&] { window().cmbEmpresaChange(&window()); }),
            "Filtro de parámetros no válido: AND 1 = 1) OR (1 = 1");
  gBoParamsCarga = false;
}

// The server decides what a plan needs: Insert and Ctrl+S at once, from the grid, keep the
// new record with its entries, name the missing field and bring its edit forward with the
// focus before the message shows; the next post names the next missing field.
TEST_F(PlanWindow, InsertAndCtrlSAtOnceShowWhatIsMissingAtItsEdit) {
  ShowActive(window());
  ASSERT_EQ(window().PgCtrlFrm()->ActivePage(), window().TbShtGrd());
  const auto companyPlans = [&] {
    return module_->db().scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1").value_or(-1);
  };
  const int64_t before = companyPlans();
  struct Shown {
    std::string message;
    QWidget* focus;
  };
  std::vector<Shown> shown;
  Application->setExceptionDisplay([&](const UnicodeString& message) {
    shown.push_back({message.toUtf8(), QApplication::focusWidget()});
  });
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : QApplication::activeWindow(), key, modifiers);
  };
  press(Qt::Key_Insert);
  ASSERT_EQ(plans().State(), TDataSetState::dsInsert);
  press(Qt::Key_S, Qt::ControlModifier);

  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, "Falta el valor de Identificación");
  EXPECT_EQ(shown[0].focus, window().DBEdtCodEmpl->widget());
  EXPECT_EQ(window().PgCtrlFrm()->ActivePage(), window().TbShtFrm());
  EXPECT_EQ(plans().State(), TDataSetState::dsInsert);
  EXPECT_EQ(module_->dm().QrzUvAraruCOD_EMPR->AsInteger(), 1);
  EXPECT_EQ(module_->dm().QrzUvAraruACT_ESTA->AsString(), u"A");
  EXPECT_EQ(module_->dm().QrzUvAraruCOD_TERC->AsString(), u"0");
  EXPECT_EQ(companyPlans(), before);

  const double employee = static_cast<double>(
      module_->db().scalar("SELECT MIN(COD_EMPL) FROM BI_EMPLE WHERE COD_EMPR = 1").value());
  module_->dm().QrzUvAraruCOD_EMPL->setAsFloat(employee);
  module_->dm().QrzUvAraruVAL_PLAN->setAsFloat(1000);
  press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].message, "Falta el valor de Código");
  EXPECT_EQ(shown[1].focus, window().DBEdit7->widget());
  EXPECT_EQ(plans().State(), TDataSetState::dsInsert);
  EXPECT_EQ(module_->dm().QrzUvAraruCOD_EMPL->AsFloat(), employee);
  EXPECT_EQ(module_->dm().QrzUvAraruVAL_PLAN->AsFloat(), 1000);
  EXPECT_EQ(companyPlans(), before);
  Application->setExceptionDisplay({});
  plans().Cancel();
  window().Hide();
}

TEST_F(PlanWindow, InsertOrF2OnTheRecordFormPutsTheFocusOnItsFirstField) {
  ShowActive(window());
  window().PgCtrlFrm()->setActivePage(window().TbShtFrm());
  const auto press = [](Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : QApplication::activeWindow(), key);
  };
  const struct {
    const char* name;
    Qt::Key key;
    TDataSetState state;
  } cases[] = {{"Insert", Qt::Key_Insert, TDataSetState::dsInsert},
               {"F2", Qt::Key_F2, TDataSetState::dsEdit}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The focus where a clerk leaves it between plans: on the company's list.
    window().cmbEmpresa()->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().cmbEmpresa()->ContainsFocus(); }));
    press(c.key);
    ASSERT_EQ(plans().State(), c.state);
    // The contract's number is read-only: the employee's identification comes first.
    EXPECT_EQ(QApplication::focusWidget(), window().DBEdtCodEmpl->widget());
    // Where the clerk already is in the form, the focus stays.
    window().DBEdit3->SetFocus();
    press(Qt::Key_Escape);
    ASSERT_EQ(plans().State(), TDataSetState::dsBrowse);
  }
  window().DBEdit3->SetFocus();
  press(Qt::Key_F2);
  EXPECT_EQ(QApplication::focusWidget(), window().DBEdit3->widget());
  plans().Cancel();
  window().Hide();
}

TEST_F(PlanWindow, TheExportButtonWritesTheGridsColumns) {
  const std::string path = ::testing::TempDir() + "planes-" + std::to_string(getpid()) + ".xlsx";
  std::filesystem::remove(path);
  SetSaveFileResponder([&](const UnicodeString&, const std::string&) { return path; });
  std::vector<UnicodeString> errors;
  Application->setExceptionDisplay([&](const UnicodeString& m) { errors.push_back(m); });
  window().SpExportaExcel()->Click();
  Application->setExceptionDisplay({});
  SetSaveFileResponder({});
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().toUtf8());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 10000u);
  std::filesystem::remove(path);
}

}  // namespace
