// The demo data on both back-ends: deterministic, and with what the windows need.

#include <cstdlib>

#include "server/DatabaseAdmin.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

// Builds the demo database once per back-end, opens a server on it and reads everything back
// through signed-on calls. The password variable has to be set before InitializeDatabase, and the
// token from the accepted sign-on is needed by every later query. Exact counts, counter values and
// one full name pin the generated data, so a change to the generator shows up here.
const char* const kFirstDemoEmployee = "Martín Inés Ordóñez Ramírez";

class DemoDataTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoDataTest, ThreeCompaniesWithStaffPlansAndBothNumberingBranches) {
  TestDatabase db(GetParam());
  ::setenv("YANUVA_DEMO_PASSWORD", "prueba demo", 1);
  InitializeDatabase(db.url(), true);
  InitializeDatabase(db.url(), true);  // a second run adds nothing
  auto server = OpenAppServer(db.url());
  // The user name in lower case is refused as a password, so the account took the one from the
  // environment variable.
  EXPECT_EQ(MessageOf([&] {
              server->signOn(SignOnRequest{"", "DEMO", "demo"});
            }),
            "Usuario o contraseña no válidos");
  const std::string token = server->signOn(SignOnRequest{"", "DEMO", "prueba demo"}).token;
  // Runs a one-value query through the server; it reads row 0, column 0, so the SQL must return at
  // least one row.
  auto count = [&](const char* sql) {
    return server->getRecords(token, "DtsPTemporal", UnicodeString::fromUtf8(sql), {})
        .value(0, 0)
        .toInt();
  };

  const DataPacket companies = server->getRecords(token, "DtsPGnEmpre", {}, {});
  ASSERT_EQ(companies.rowCount(), 3u);
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_LE(companies.value(r, 2).toAnsi().length(), 10);
    // BM is the signature that opens a bitmap file, so each company carries an image.
    EXPECT_EQ(companies.value(r, 4).toAnsi().bytes().substr(0, 2), "BM");
  }
  // An exact figure, so a second InitializeDatabase that added employees would fail here.
  EXPECT_EQ(count("SELECT COUNT(*) AS N FROM BI_EMPLE"), 305);
  EXPECT_GT(count("SELECT COUNT(*) AS N FROM NM_CONTR"), 305);
  EXPECT_GT(count("SELECT COUNT(*) AS N FROM BI_FAMIL"), 200);
  EXPECT_EQ(count("SELECT COUNT(*) AS N FROM GN_TERCE WHERE COD_TERC = 0"), 0);
  EXPECT_EQ(
      count("SELECT COUNT(*) AS N FROM BI_EMPLE WHERE NOM_EMPL LIKE '%á%' OR APE_EMPL LIKE '%ñ%'") >
          0,
      true);
  EXPECT_EQ(server->getRecords(token, "DtsPNmPledu", u"SELECT COUNT(*) AS N FROM NM_PLEDU", {})
                .value(0, 0)
                .toInt(),
            1000);
  // Three companies but only two counter rows, so at least one company has no counter yet.
  // FullDiskFaultTest relies on that for company 7, whose plans it takes to end at 330. The ORDER
  // BY fixes which company rows 0 and 1 belong to.
  const DataPacket counters = server->getRecords(
      token, "DtsPTrabajo", u"SELECT COD_EMPR, RMT_MAXI FROM GN_CORMT ORDER BY COD_EMPR", {});
  ASSERT_EQ(counters.rowCount(), 2u);
  EXPECT_EQ(counters.value(0, 1), Int(340));
  EXPECT_EQ(counters.value(1, 1), Int(330));
  // The same seed gives the same first employee on every run and back-end.
  const DataPacket first = server->getRecords(
      token, "DtsPTemporal",
      u"SELECT NOM_EMPL, APE_EMPL FROM BI_EMPLE WHERE COD_EMPR = 1 ORDER BY COD_EMPL", {});
  // The values are converted from ANSI to UTF-8 before comparing, since the expected name is a
  // UTF-8 literal with accented letters.
  EXPECT_EQ(first.value(0, 0).toAnsi().toUnicode().toUtf8() + " " +
                first.value(0, 1).toAnsi().toUnicode().toUtf8(),
            kFirstDemoEmployee);
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoDataTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
