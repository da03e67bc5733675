// The base maintenance window: the host's resizing, the creation handler's sign-on
// defaults, and a derived window that replaces the handlers and calls the base ones.
#include <gtest/gtest.h>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "suite/base/DtmGnLibre.h"
#include "suite/base/FormaMaestro.h"

namespace {

class FormaMaestroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (UnicodeString* g :
         {&gStCodiUsua, &gStPassUsua, &gStCodiEmpr, &gStParUsu, &gStParPas, &gStParEmp})
      *g = UnicodeString();
    App().setTag(0);
  }
};

struct SizeCase {
  const char* name;
  int32_t a, b;
  int width, height;
};

TEST_F(FormaMaestroTest, AtItsOwnSizeTheFrameHasItsPartsSizes) {
  std::unique_ptr<TfrmFormaMaestro> form(Create<TfrmFormaMaestro>(nullptr));
  const struct {
    TControl* control;
    int width, height;
  } parts[] = {
      {form->PnlFrmPrncpal(), 817, 402}, {form->Panel2(), 815, 400},
      {form->PnlGrdFrm(), 811, -1},      {form->pnlAuditor(), 811, -1},
      {form->PnlStatus(), 811, -1},      {form->DBGFrm(), 799, -1},
      {form->ScBFrm(), 799, -1},         {form->GridPanel1(), 817, -1},
      {form->PnlMenu(), 630, -1},        {form->ImgYanuva(), -1, 61},
  };
  for (const auto& part : parts) {
    SCOPED_TRACE(part.control->Name().toUtf8());
    if (part.width >= 0) {
      EXPECT_EQ(part.control->Width(), part.width);
    }
    if (part.height >= 0) {
      EXPECT_EQ(part.control->Height(), part.height);
    }
  }
  EXPECT_EQ(form->PnlYanuva()->Left(), 631);
  EXPECT_EQ(form->cmbEmpresa()->Parent(), form->PnlMenu());
  EXPECT_EQ(form->SpExportaExcel()->Left(), 564);
  EXPECT_EQ(form->PgCtrlFrm()->ActivePage(), form->TbShtGrd());
}

TEST_F(FormaMaestroTest, CambiarTamanoGivesTheWholeWindowTheHostsSize) {
  const SizeCase cases[] = {
      {"larger", 1024, 700, 1024, 700},
      {"smaller", 400, 300, 400, 300},
      {"negative counts as zero", -5, -1, 0, 0},
  };
  std::unique_ptr<TfrmFormaMaestro> form(Create<TfrmFormaMaestro>(nullptr));
  form->Handle();
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    form->CambiarTamano(c.a, c.b);
    // The menu bar keeps its height even in a window of no height.
    if (c.height > 0) {
      EXPECT_EQ(form->widget()->size(), QSize(c.width, c.height));
    }
    EXPECT_EQ(form->ClientWidth(), c.width);
    EXPECT_EQ(form->PnlFrmPrncpal()->Width(), c.width);
    EXPECT_EQ(form->DBGFrm()->Width(), std::max(c.width - 18, 0));
    EXPECT_EQ(form->PnlFrmPrncpal()->Top(), form->GridPanel1()->Height());
    EXPECT_EQ(form->PnlFrmPrncpal()->Height(),
              std::max(form->ClientHeight() - form->GridPanel1()->Height(), 0));
  }
}

TEST_F(FormaMaestroTest, CambiarAlturaKeepsTheWidth) {
  std::unique_ptr<TfrmFormaMaestro> form(Create<TfrmFormaMaestro>(nullptr));
  form->CambiarTamano(817, 467);
  form->CambiarAltura(300);
  EXPECT_EQ(form->ClientWidth(), 817);
  EXPECT_EQ(form->ClientHeight(), 300);
  EXPECT_EQ(form->PnlFrmPrncpal()->Height(), 300 - form->GridPanel1()->Height());
  form->CambiarAltura(-20);
  EXPECT_EQ(form->ClientHeight(), 0);
  EXPECT_EQ(form->PnlFrmPrncpal()->Height(), 0);
}

TEST_F(FormaMaestroTest, EveryCreationTakesThisLoadsSignOnOverAnEarlierOne) {
  gStParUsu = u"ADMIN";
  gStParPas = u"clave";
  gStParEmp = u"7";
  gStCodiUsua = u"ANTERIOR";  // an earlier load's user, and the company it left
  gStPassUsua = u"vieja";
  gStCodiEmpr = u"2";
  App().setTag(2);
  std::unique_ptr<TfrmFormaMaestro> form(Create<TfrmFormaMaestro>(nullptr));
  EXPECT_EQ(gStCodiUsua, u"ADMIN");
  EXPECT_EQ(gStPassUsua, u"clave");
  EXPECT_EQ(gStCodiEmpr, u"7");
  EXPECT_EQ(App().Tag(), 7);
}

TEST_F(FormaMaestroTest, ACompanyThatIsNotANumberLeavesNoEarlierCompany) {
  App().setTag(4);
  gStParEmp = u"X1";
  std::unique_ptr<TfrmFormaMaestro> form(Create<TfrmFormaMaestro>(nullptr));
  EXPECT_EQ(gStCodiEmpr, u"X1");
  EXPECT_EQ(App().Tag(), 0);
}

// A module window on the base: sets its globals, then calls the base handlers.
class TDerived : public TfrmFormaMaestro {
 public:
  TDerived(TComponent* owner, std::string* log)
      : TfrmFormaMaestro(owner, UnicodeString(u"FrmDerivada")), log_(log) {}
  void FormCreate(TComponent* Sender) override {
    log_->append(gStCodiUsua.isEmpty() ? "own;" : "late;");
    TfrmFormaMaestro::FormCreate(Sender);
    log_->append(gStCodiUsua == u"ADMIN" ? "base;" : "no base;");
  }
  void cmbEmpresaChange(TComponent* Sender) override {
    log_->append("change;");
    TfrmFormaMaestro::cmbEmpresaChange(Sender);
  }

 private:
  std::string* log_;
};

TEST_F(FormaMaestroTest, ADerivedWindowsHandlersRunInsteadOfTheBaseOnes) {
  gStParUsu = u"ADMIN";
  std::string log;
  std::unique_ptr<TDerived> form(Create<TDerived>(&App(), &log));
  EXPECT_EQ(log, "own;base;");
  EXPECT_EQ(form->Name(), u"FrmDerivada");
  EXPECT_NE(form->FindComponent(u"PnlMenu"), nullptr);
  EXPECT_NE(form->FindComponent(u"ScBFrm"), nullptr);
  TfrmFormaMaestro* base = form.get();
  base->cmbEmpresaChange(base);
  EXPECT_EQ(log, "own;base;change;");
}

TEST_F(FormaMaestroTest, TheGeneralDataModuleIsNamed) {
  std::unique_ptr<TDtmGnLibre> module(Create<TDtmGnLibre>(nullptr));
  EXPECT_EQ(module->Name(), u"DtmGnLibre");
}

}  // namespace
