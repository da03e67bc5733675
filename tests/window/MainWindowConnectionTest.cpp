// The real main window signs on with the session's sign-on data at creation, and the data
// module, created first, reaches the embedded server through the window's connection.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "module/data/DtmNmPledu.h"
#include "module/window/FrmNmPledu.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "server/DatabaseAdmin.h"
#include "server/embedded/EmbeddedProtocol.h"
#include "suite/base/SessionGlobals.h"

using zuvararu::AddUser;

namespace {

// A test prepares the session globals, creates the window, and reads what the sign-on left in
// Application->Tag(), in other globals and in the window's data sets. SetUp describes a valid
// session of DEMO on company 2, and tests change single globals before calling Create, because
// creation is when they are read. Two tests expect creation to fail with the server's or the
// connection's message.
class MainWindowConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    // The same word goes into gStParPas below. The wrong-password test changes just that side, so
    // the two no longer match.
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    zuvararu::embedded::RegisterEmbeddedProtocol();
    // The process id keeps test processes running side by side from sharing one database file.
    path_ = ::testing::TempDir() + "main-window-" + std::to_string(getpid()) + ".sqlite";
    gStProtocolo = u"local";
    gStParSrv = UnicodeString::fromUtf8(path_);
    gStAliasCnx = u"YANUVA";
    gStParUsu = u"DEMO";
    gStParPas = u"demo";
    gStParEmp = u"2";
    // Globals outlive a test, so a company left by an earlier one could satisfy the checks without
    // any sign-on.
    gStCodiUsua = UnicodeString();
    gStCodiEmpr = UnicodeString();
  }
  void TearDown() override {
    // The window goes first, then the data module that worked through its connection, and last the
    // files, once both users of them are gone.
    window_.reset();
    dm_.reset();
    // SQLite may leave "-wal" and "-shm" files beside the database. remove() returns false for a
    // file that is not there, so it does not matter which of them exist.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
  }

  std::string path_;
  std::unique_ptr<TDtmNmPledu> dm_;
  std::unique_ptr<TFrmNmPledu> window_;
};

TEST_F(MainWindowConnection, SignsOnAtCreationAndTheDataModuleListsThroughIt) {
  dm_.reset(Create<TDtmNmPledu>(nullptr));
  window_.reset(Create<TFrmNmPledu>(nullptr));
  EXPECT_TRUE(window_->DCOMCnction()->Connected());
  EXPECT_EQ(window_->DCOMCnction()->ServerName, u"ZUvAraru.ZUvAraruDmr");
  EXPECT_EQ(Application->Tag(), 2);
  EXPECT_EQ(gStCodiEmpr, u"2");
  EXPECT_EQ(window_->CdsGnEmpre()->RecordCount(), 3);

  SClientDataSet& plans = *dm_->QrzUvAraru;
  plans.setCommandText(u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = 2\r\n");
  plans.Open();
  EXPECT_EQ(plans.RecordCount(), 330);
  EXPECT_EQ(dm_->QrzUvAraruDtfNmbEmpresa->AsString(), u"COMCARIBE");
}

TEST_F(MainWindowConnection, TheBeneficiarySourceStartsAtFamilyMembers) {
  window_.reset(Create<TFrmNmPledu>(nullptr));
  const TRadioGroup& source = *window_->RadioGroup1;
  EXPECT_EQ(source.Name(), u"RadioGroup1");
  EXPECT_EQ(source.Caption(), u"  Fuente Datos  ");
  ASSERT_EQ(source.Items().Count(), 2);
  EXPECT_EQ(source.Items()[0], u"Empleados");
  EXPECT_EQ(source.Items()[1], u"Familiares");
  // Indexes start at 0, so 1 is "Familiares".
  EXPECT_EQ(source.ItemIndex(), 1);
  EXPECT_EQ(source.Left(), 426);
  EXPECT_EQ(source.Top(), 10);
  EXPECT_EQ(source.Width(), 102);
  EXPECT_EQ(source.Height(), 63);
}

TEST_F(MainWindowConnection, ACompanyTheUserMayNotUseGivesWayToTheFirstOfHis) {
  // Company 5 is not one DEMO may use, so creation settles on 1 and writes it to both the tag and
  // gStCodiEmpr.
  gStParEmp = u"5";
  window_.reset(Create<TFrmNmPledu>(nullptr));
  EXPECT_EQ(Application->Tag(), 1);
  EXPECT_EQ(gStCodiEmpr, u"1");
}

TEST_F(MainWindowConnection, AReloadUnderAnotherUserAndCompanyTakesTheirs) {
  window_.reset(Create<TFrmNmPledu>(nullptr));
  // The first window is gone before the user is added and the globals change, so the second
  // sign-on runs in a process that has already served DEMO on company 2 and must keep nothing of
  // it.
  window_.reset();
  AddUser("sqlite:" + path_, "ANA", "C", {7}, "clave-ana");
  gStParUsu = u"ANA";
  gStParPas = u"clave-ana";
  gStParEmp = u"7";
  window_.reset(Create<TFrmNmPledu>(nullptr));
  EXPECT_EQ(window_->CodiUsua(), u"ANA");
  EXPECT_EQ(gStPassUsua, u"clave-ana");
  EXPECT_EQ(Application->Tag(), 7);
  EXPECT_EQ(gStCodiEmpr, u"7");
}

TEST_F(MainWindowConnection, ACompanyThatIsNotANumberGivesWayToTheUsersFirst) {
  // The tag starts at 2 so that the 1 expected below must have been written by the creation.
  Application->setTag(2);
  gStParEmp = u"dos";
  window_.reset(Create<TFrmNmPledu>(nullptr));
  EXPECT_EQ(Application->Tag(), 1);
  EXPECT_EQ(gStCodiEmpr, u"1");
}

TEST_F(MainWindowConnection, AProtocolThisProcessCannotReachStopsTheCreation) {
  gStProtocolo = u"DCOM";
  try {
    // When Create throws, reset() is not reached: window_ stays null and TearDown has no window to
    // release.
    window_.reset(Create<TFrmNmPledu>(nullptr));
    FAIL() << "created without a session";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Protocolo de conexión desconocido: DCOM");
  }
}

TEST_F(MainWindowConnection, AWrongPasswordStopsTheCreation) {
  gStParPas = u"otra";
  try {
    window_.reset(Create<TFrmNmPledu>(nullptr));
    FAIL() << "created without a session";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Usuario o contraseña no válidos");
  }
}

}  // namespace
