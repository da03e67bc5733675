// Reads held to the signed-on user's companies through HTTP: a user of one demo company
// asks a serve process for every employee and every company, and for another company's
// rows by parameter, and gets only its own; the demo user still reads all of its
// companies. On both back-ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/remote/http/HttpAppServer.h"
#include "server/DatabaseAdmin.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;

namespace {

class CompanyReadServeTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The process number keeps test processes running side by side apart, and the random number
    // separates the tests within one process.
    dir_ = std::filesystem::temp_directory_path() /
           ("yanuva-company-read-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir_);
    db_ = std::make_unique<TestDatabase>(GetParam());
    // Has to be set before the init command runs, and to match the password DEMO signs on with in
    // the test.
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    ASSERT_EQ(RunServerCommand({"init", "--database", db_->url(), "--demo"}, dir_ + "/init.log"),
              0);
  }
  // Runs after the test body, whose local server process is gone by then, so its log is no longer
  // in use when the directory goes.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_;
  std::unique_ptr<TestDatabase> db_;
};

// The first column of every row, as text.
std::vector<std::string> FirstColumn(const DataPacket& packet) {
  std::vector<std::string> values;
  for (size_t r = 0; r < packet.rowCount(); ++r)
    values.push_back(packet.value(r, 0).toString().toUtf8());
  return values;
}

TEST_P(CompanyReadServeTest, AUserOfOneCompanyGetsOnlyItsRows) {
  // The lowest and highest numbers are two different companies as long as the demo data holds at
  // least two, which the assertion below makes sure of.
  const std::optional<int64_t> own = db_->scalar("SELECT MIN(COD_EMPR) FROM GN_EMPRE");
  const std::optional<int64_t> other = db_->scalar("SELECT MAX(COD_EMPR) FROM GN_EMPRE");
  ASSERT_TRUE(own && other && *own != *other);
  // Without plans in the other company, the empty result expected later would prove nothing.
  ASSERT_GT(
      *db_->scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = " + std::to_string(*other)), 0);
  AddUser(db_->url(), "sola", "A", {*own}, "clave sola");

  // Port 0 lets the system choose a free one, so runs side by side do not collide; waitForPort()
  // then tells which it was, with 0 taken as a failed start.
  ServeProcess process({"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
                       dir_ + "/serve.log");
  const int port = process.waitForPort();
  ASSERT_NE(port, 0) << process.log();
  HttpClientOptions options;
  options.server = "127.0.0.1:" + std::to_string(port);
  options.totalTimeoutMs = 20000;
  HttpAppServer client(options);

  const std::string sola = client.signOn({"ZUVARARU", "SOLA", "clave sola"}).token;
  const std::string ownText = std::to_string(*own);
  // The statement names no company, and grouping gives one row for each company whose employees
  // are visible. A leak would therefore show as a second row.
  const auto employees = client.getRecords(
      sola, "DtsPTemporal", u"SELECT COD_EMPR, COUNT(*) AS N FROM BI_EMPLE GROUP BY COD_EMPR", {});
  EXPECT_EQ(FirstColumn(employees), std::vector<std::string>{ownText});
  EXPECT_EQ(
      FirstColumn(client.getRecords(sola, "DtsPEmpresa", u"SELECT COD_EMPR FROM GN_EMPRE", {})),
      std::vector<std::string>{ownText});
  // Asking for the other company outright is not refused: the read succeeds and comes back with no
  // rows.
  const ParamValue company{"CODEMPR", TFieldType::ftSmallint,
                           Variant(static_cast<int16_t>(*other))};
  EXPECT_EQ(client
                .getRecords(sola, "DtsPNmPledu",
                            u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = :CODEMPR", {company})
                .rowCount(),
            0u);

  // The count read directly from the database is the yardstick: DEMO gets every company through
  // the same server, so the limit seen above belongs to SOLA and not to the statement.
  const std::string demo = client.signOn({"ZUVARARU", "DEMO", "demo"}).token;
  EXPECT_EQ(client.getRecords(demo, "DtsPEmpresa", u"SELECT COD_EMPR FROM GN_EMPRE", {}).rowCount(),
            static_cast<size_t>(*db_->scalar("SELECT COUNT(*) FROM GN_EMPRE")));
}

INSTANTIATE_TEST_SUITE_P(Backends, CompanyReadServeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu::http
