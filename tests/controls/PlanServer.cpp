#include "tests/controls/PlanServer.h"

#include "platform/vcl/Application.h"
#include "server/AppServerCore.h"
#include "server/DatabaseAdmin.h"

using zuvararu::AddUser;
using zuvararu::AppServerOptions;
using zuvararu::InitializeDatabase;
using zuvararu::OpenAppServer;

namespace {

const char* const kRows = R"(
INSERT INTO GN_EMPRE VALUES (7, 'Compañía Siete S.A.', 'SIETE', '900.000.007-1', NULL);
INSERT INTO GN_EMPRE VALUES (8, 'Ocho Ltda.', 'OCHO', '800.000.008-2', NULL);
INSERT INTO GN_EMPRE VALUES (9, 'Nueve S.A.S.', 'NUEVE', '901.000.009-3', NULL);
INSERT INTO NM_PLEDU VALUES ('ANA', '2024-03-01 10:30:00.000', 'A', 7, 1, 11000000, 'C-1', 11000000, 500,
  1500000.5, '2024-04-01 00:00:00.000', 0, 'A', 3);
INSERT INTO NM_PLEDU VALUES ('ANA', NULL, 'A', 7, 2, 456, 'C-2', 456, 501, 800000, NULL, 0, 'A', 1);
INSERT INTO NM_PLEDU VALUES ('PEDRO', NULL, 'A', 9, 1, 1, 'X', 1, 500, 1, NULL, 0, 'A', 1);
INSERT INTO ZR_PROGRAMS VALUES ('YBiEmple', 'Empleados', 'ayuda/empleados.htm');
INSERT INTO ZR_PROGRAMS VALUES ('YBiFamil', 'Familiares', 'ayuda/familiares del empleado.htm');
INSERT INTO ZR_PROGRAMS VALUES ('YNmConce', 'Conceptos', 'ayuda/conceptos.htm');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('A', 'YBiEmple');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('A', 'YBiFamil');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('A', 'YNmConce');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('B', 'YNmConce');
)";

}  // namespace

void PlanServerTest::SetUp() {
  db_ = std::make_unique<TestDatabase>(GetParam());
  InitializeDatabase(db_->url(), false);
  db_->exec(kRows);
  AddUser(db_->url(), "ana", "A", {7, 8}, "clave secreta");
  RegisterAppServerProtocol("controls-direct",
                            [](const std::string& url) { return OpenAppServer(url); });
  App().setTag(7);
  connection_ = std::make_unique<SDCOMConnection>(nullptr);
  connection_->setName(u"DCOMCnction");
  connection_->Protocol = u"controls-direct";
  connection_->Server = UnicodeString::fromUtf8(db_->url());
  connection_->User = u"ANA";
  connection_->Password = u"clave secreta";
  connection_->Open();
  plans_ = std::make_unique<SClientDataSet>(nullptr);
  plans_->setName(u"QrzUvAraru");
  plans_->setProviderName(u"DtsPNmPledu");
  plans_->setRemoteServer(connection_.get());
  plans_->SMainTable = u"NM_PLEDU";
}

void PlanServerTest::TearDown() {
  plans_.reset();
  connection_.reset();
  App().setTag(0);
}

SClientDataSet& PlanServerTest::openPlans(int company) {
  plans_->Close();
  plans_->setCommandText(UnicodeString::fromUtf8(
      "SELECT * FROM NM_PLEDU WHERE COD_EMPR = " + std::to_string(company) + " ORDER BY RMT_PLED"));
  plans_->Open();
  return *plans_;
}

SClientDataSet& PlanServerTest::holdPlanOf(int company) {
  openPlans(7);
  plans_->Edit();
  plans_->FieldByName(u"COD_EMPR")->setAsInteger(company);
  return *plans_;
}
