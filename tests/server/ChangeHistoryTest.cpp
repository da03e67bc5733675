// The history of plan changes: every change the server applies through DtsPNmPledu is
// recorded in its own transaction with its kind, the session's user, the server's time
// and the values before and after; a refused change leaves no row. "DtsPHistorial" reads
// one record's history newest first, for the user's companies, and takes no changes. A
// database of the previous schema version gains the notes and the history on init.
// On both back-ends.

#include "server/DatabaseAdmin.h"
#include "server/ServerClock.h"
#include "server/ValueConversion.h"
#include "server/storage/Schema.h"
#include "server/storage/Storage.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

using enum TFieldType;

// The plan's fields as the client posts them, one calculated field among them.
const std::vector<FieldDef> kPlanFields{{"ACT_USUA", ftString, 8}, {"COD_EMPR", ftSmallint},
                                        {"RMT_PLED", ftInteger},   {"COD_EMPL", ftFloat},
                                        {"COD_CONC", ftSmallint},  {"VAL_PLAN", ftFloat},
                                        {"FEC_PAGO", ftDateTime},  {"DtfNomConce", ftString, 40}};

std::vector<Variant> Plan(int company, int number, double value, const char* user = "ANA") {
  return {Text(user), Small(company), Int(number),        Float(123),
          Small(500), Float(value),   DateOf(2024, 4, 1), Text("calculado")};
}

// An insert passes no old values and a deletion no new ones; a modification passes both rows in
// full.
ChangeRecord Change(ChangeKind kind, std::vector<Variant> oldValues,
                    std::vector<Variant> newValues) {
  return ChangeRecord{kind, kPlanFields, std::move(oldValues), std::move(newValues)};
}

// One history row as read: kind, user, before, after (null for none).
struct Entry {
  std::string kind;
  std::string user;
  Variant time;
  Variant before;
  Variant after;
};

// GoogleTest finds this function by its name and prints entries with it when a comparison fails,
// instead of showing raw bytes.
void PrintTo(const Entry& e, std::ostream* out) {
  *out << e.kind << " " << e.user << " ";
  PrintTo(e.time, out);
  *out << " ";
  PrintTo(e.before, out);
  *out << " -> ";
  PrintTo(e.after, out);
}

// Comparing two vectors of entries relies on this operator; the time takes part, so a record
// stamped at the wrong moment fails too.
bool operator==(const Entry& a, const Entry& b) {
  return a.kind == b.kind && a.user == b.user && a.time == b.time && a.before == b.before &&
         a.after == b.after;
}

// Turns seconds of the test clock into the local date value that the history returns, so that
// expected and stored times can be compared directly.
Variant ServerTime(int64_t seconds) {
  return Variant::fromDateTime(TimestampValue(LocalTimestamp(seconds)));
}

const char* const kInserted =
    R"({"ACT_USUA":"ANA","COD_EMPR":7,"RMT_PLED":4,"COD_EMPL":123.0,"COD_CONC":500,)"
    R"("VAL_PLAN":1000.25,)"
    R"("FEC_PAGO":"2024-04-01 00:00:00.000"})";

class ChangeHistoryTest : public ServerTest {
 protected:
  // Posts through the fixture's session, so the history must name that session's user whatever
  // ACT_USUA says.
  void apply(const ChangeRecord& change) { server_->applyChange(token_, "DtsPNmPledu", change); }
  DataPacket historyPacket(int company, const char* key, const char* table = "NM_PLEDU") {
    return get(
        "DtsPHistorial", "",
        {ParamValue{"CODEMPR", ftSmallint, Int(company)},
         ParamValue{"TABLA", ftString, Text(table)}, ParamValue{"LLAVE", ftString, Text(key)}});
  }
  // Picks columns out of the packet by position: 4 is the user, 5 the time, 6 the kind, and 7 and
  // 8 the values before and after. A change in the provider's column order has to be followed
  // here.
  std::vector<Entry> history(int company, const char* key, const char* table = "NM_PLEDU") {
    const DataPacket p = historyPacket(company, key, table);
    std::vector<Entry> entries;
    for (size_t r = 0; r < p.rowCount(); ++r)
      entries.push_back(Entry{p.value(r, 6).toString().toUtf8(), p.value(r, 4).toString().toUtf8(),
                              p.value(r, 5), p.value(r, 7), p.value(r, 8)});
    return entries;
  }
  // Counts the whole log, not one record's history, so a row written under a wrong key or company
  // is noticed as well. Without a result it gives -1, which no real count can equal.
  int64_t rows() const { return db_->scalar("SELECT COUNT(*) FROM ZR_CHANGE_LOG").value_or(-1); }
};

TEST_P(ChangeHistoryTest, InsertModifyAndDeleteAreRecordedWithTheirValues) {
  // The client's stamp says PEDRO; the history names the session's user.
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 1000.25)));
  const int64_t inserted = now_;
  now_ += 60;
  apply(Change(ChangeKind::Modify, Plan(7, 4, 1000.25), Plan(7, 4, 2000, "PEDRO")));
  const int64_t modified = now_;
  now_ += 60;
  apply(Change(ChangeKind::Delete, Plan(7, 4, 2000, "PEDRO"), {}));

  const std::vector<Entry> expected{
      {"B", "ANA", ServerTime(now_),
       Text(R"({"ACT_USUA":"PEDRO","COD_EMPR":7,"RMT_PLED":4,"COD_EMPL":123.0,"COD_CONC":500,)"
            R"("VAL_PLAN":2000.0,)"
            R"("FEC_PAGO":"2024-04-01 00:00:00.000"})"),
       Null()},
      {"M", "ANA", ServerTime(modified), Text(R"({"ACT_USUA":"ANA","VAL_PLAN":1000.25})"),
       Text(R"({"ACT_USUA":"PEDRO","VAL_PLAN":2000.0})")},
      {"A", "ANA", ServerTime(inserted), Null(), Text(kInserted)},
  };
  EXPECT_EQ(history(7, "4"), expected);

  const DataPacket packet = historyPacket(7, "4");
  EXPECT_EQ(packet.value(0, 1), Text("NM_PLEDU"));
  EXPECT_EQ(packet.value(0, 2), Small(7));
  EXPECT_EQ(packet.value(0, 3), Text("4"));
  EXPECT_TRUE(history(7, "4", "NM_CONTR").empty()) << "another table's history is apart";
  EXPECT_TRUE(history(8, "4").empty()) << "another company's history is apart";
}

TEST_P(ChangeHistoryTest, TextsKeepEveryCharacterOfTheCodePage) {
  std::vector<Variant> plan = Plan(7, 4, 1);
  plan[0] = Text("ÑÚÑEZ");
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 1)));
  apply(Change(ChangeKind::Modify, Plan(7, 4, 1), plan));
  EXPECT_EQ(history(7, "4").at(0).after, Text(R"({"ACT_USUA":"\u00d1\u00da\u00d1EZ"})"));
}

TEST_P(ChangeHistoryTest, AModificationThatChangesNothingIsNotRecorded) {
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 1)));
  // Both rows are equal, so no field is left to record; the single row counted below is the
  // insert.
  apply(Change(ChangeKind::Modify, Plan(7, 4, 1), Plan(7, 4, 1)));
  EXPECT_EQ(rows(), 1);
}

struct RefusedChange {
  const char* label;
  ChangeRecord change;
  const char* message;
};

TEST_P(ChangeHistoryTest, ARefusedChangeLeavesNoHistory) {
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 1000)));
  apply(Change(ChangeKind::Modify, Plan(7, 4, 1000), Plan(7, 4, 1500)));  // another clerk
  const char* const stale =
      "El registro fue modificado por otro usuario. Vuelva a consultar los datos.";
  const RefusedChange cases[] = {
      {"a stale modification", Change(ChangeKind::Modify, Plan(7, 4, 1000), Plan(7, 4, 9999)),
       stale},
      {"a stale deletion", Change(ChangeKind::Delete, Plan(7, 4, 1000), {}), stale},
      {"a taken number", Change(ChangeKind::Insert, {}, Plan(7, 4, 5)),
       "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo."},
      {"another company's plan", Change(ChangeKind::Insert, {}, Plan(9, 4, 5)),
       "No tiene permiso para la empresa 9"},
      {"a plan without its payment date",
       Change(ChangeKind::Insert, {},
              [] {
                std::vector<Variant> plan = Plan(7, 5, 1);
                plan[6] = Null();
                return plan;
              }()),
       "Falta el valor de Fecha de Pago"},
  };
  for (const RefusedChange& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MessageOf([&] { apply(c.change); }), c.message);
  }
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(history(7, "4").size(), 2u);
}

TEST_P(ChangeHistoryTest, TheHistoryIsReadForTheUsersCompaniesAndNeverWritten) {
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 1)));
  // A second session is needed because the permission depends on the user: the fixture's own
  // session may read company 7.
  const std::string luis = signOn("LUIS", "otra");
  EXPECT_EQ(MessageOf([&] {
              server_->getRecords(luis, "DtsPHistorial", {},
                                  {ParamValue{"CODEMPR", ftSmallint, Int(7)},
                                   ParamValue{"TABLA", ftString, Text("NM_PLEDU")},
                                   ParamValue{"LLAVE", ftString, Text("4")}});
            }),
            "No tiene permiso para la empresa 7");
  // The log holds one row, so the packet's values form exactly one record and can be posted back
  // as the old values of a deletion.
  const DataPacket packet = historyPacket(7, "4");
  EXPECT_EQ(MessageOf([&] {
              server_->applyChange(
                  token_, "DtsPHistorial",
                  ChangeRecord{ChangeKind::Delete, packet.fields, packet.values, {}});
            }),
            "El proveedor DtsPHistorial no admite cambios");
  EXPECT_EQ(rows(), 1);
  // A client statement through the plan provider cannot reach the history either.
  EXPECT_EQ(MessageOf([&] { get("DtsPNmPledu", "SELECT * FROM ZR_CHANGE_LOG"); }),
            "Sentencia no permitida para el proveedor DtsPNmPledu");
  EXPECT_EQ(MessageOf([&] { get("DtsPTemporal", "SELECT NOTE_TEXT FROM ZR_NOTES"); }),
            "Sentencia no permitida para el proveedor DtsPTemporal");
}

INSTANTIATE_TEST_SUITE_P(Backends, ChangeHistoryTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

class SchemaUpgradeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SchemaUpgradeTest, APreviousVersionDatabaseGainsNotesAndHistoryOnInit) {
  TestDatabase db(GetParam());
  {
    auto storage = OpenStorage(db.url());
    auto c = storage->acquire();
    CreateOrUpgradeSchema(*c, 2);
    EXPECT_EQ(SchemaVersion(*c), 2);
  }
  db.exec(
      "INSERT INTO GN_EMPRE VALUES (7, 'Compañía Siete S.A.', 'SIETE', '900.000.007-1', NULL);"
      "INSERT INTO NM_PLEDU (COD_EMPR, RMT_PLED, COD_EMPL, COD_CONC, VAL_PLAN, FEC_PAGO)"
      " VALUES (7, 1, 123, 500, 10, '2024-04-01 00:00:00.000');");
  AddUser(db.url(), "ana", "A", {7}, "clave");
  EXPECT_EQ(MessageOf([&] { OpenAppServer(db.url()); }),
            "El esquema de la base de datos es de la versión 2 y este programa usa la " +
                std::to_string(kSchemaVersion) +
                "; ejecute zuvararu-server init para actualizarlo");

  InitializeDatabase(db.url(), false);
  auto server = OpenAppServer(db.url());
  const std::string token = server->signOn(SignOnRequest{"", "ANA", "clave"}).token;
  const std::vector<FieldDef> plan{{"COD_EMPR", ftSmallint}, {"RMT_PLED", ftInteger},
                                   {"COD_EMPL", ftFloat},    {"COD_CONC", ftSmallint},
                                   {"VAL_PLAN", ftFloat},    {"FEC_PAGO", ftDateTime}};
  const auto values = [](double value) {
    return std::vector<Variant>{Small(7),   Int(1),       Float(123),
                                Small(500), Float(value), DateOf(2024, 4, 1)};
  };
  server->applyChange(token, "DtsPNmPledu",
                      ChangeRecord{ChangeKind::Modify, plan, values(10), values(20)});
  const DataPacket history = server->getRecords(
      token, "DtsPHistorial", {},
      {ParamValue{"CODEMPR", ftSmallint, Int(7)}, ParamValue{"TABLA", ftString, Text("NM_PLEDU")},
       ParamValue{"LLAVE", ftString, Text("1")}});
  ASSERT_EQ(history.rowCount(), 1u);
  EXPECT_EQ(history.value(0, 7), Text(R"({"VAL_PLAN":10.0})"));
  EXPECT_EQ(history.value(0, 8), Text(R"({"VAL_PLAN":20.0})"));
  server->applyChange(token, "DtsPNotas",
                      ChangeRecord{ChangeKind::Insert,
                                   {{"COD_EMPR", ftSmallint},
                                    {"FORM_NAME", ftString, 60},
                                    {"RECORD_KEY", ftString, 200},
                                    {"NOTE_TEXT", ftString, 2000}},
                                   {},
                                   {Small(7), Text("YPnLibme"), Text("1"), Text("tras init")}});
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZR_NOTES"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaUpgradeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
