// Change requests under a client-made id: a copy of a request is applied once and
// answered with the first outcome, per user, for a bounded time, also when two servers on
// one database receive it at once.

#include <functional>
#include <latch>
#include <thread>

#include "server/DatabaseAdmin.h"
#include "server/storage/Schema.h"
#include "server/storage/Storage.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

using enum TFieldType;

const char* const kTaken = "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";
const char* const kAlreadySaved =
    "El cambio ya fue guardado en el servidor. Vuelva a consultar los datos.";

const std::vector<FieldDef> kPlanFields{{"COD_EMPR", ftSmallint},  {"RMT_PLED", ftInteger},
                                        {"COD_EMPL", ftFloat},     {"VAL_PLAN", ftFloat},
                                        {"ACT_USUA", ftString, 8}, {"COD_CONC", ftSmallint},
                                        {"FEC_PAGO", ftDateTime}};
const std::vector<FieldDef> kNoteFields{{"COD_EMPR", ftSmallint},
                                        {"FORM_NAME", ftString, 60},
                                        {"RECORD_KEY", ftString, 200},
                                        {"NOTE_TEXT", ftString, 2000}};
const std::vector<FieldDef> kCounterFields{
    {"COD_EMPR", ftSmallint}, {"NOM_TABL", ftString, 30}, {"RMT_MAXI", ftInteger}};
const char* const kCounterUpdate =
    " UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI \r\n WHERE COD_EMPR = 7\r\n AND NOM_TABL = "
    "'NM_PLEDU'\r\n";

std::vector<Variant> Plan(int company, int number, double value) {
  return {Small(company), Int(number), Float(123),        Float(value),
          Text("ANA"),    Small(500),  DateOf(2024, 4, 1)};
}

ChangeRecord Change(ChangeKind kind, std::vector<Variant> oldValues, std::vector<Variant> newValues,
                    const std::string& id) {
  return ChangeRecord{kind, kPlanFields, std::move(oldValues), std::move(newValues), id};
}

ChangeRecord Note(int company, const char* text, const std::string& id) {
  return ChangeRecord{ChangeKind::Insert,
                      kNoteFields,
                      {},
                      {Small(company), Text("YPnLibme"), Text("1"), Text(text)},
                      id};
}

class RequestIdTest : public ServerTest {
 protected:
  void apply(const ChangeRecord& change, const std::string& provider = "DtsPNmPledu") {
    server_->applyChange(token_, provider, change);
  }
  int writeCounter(int number, const std::string& id) {
    return server_->execute(token_, "DtsPTrabajo", UnicodeString::fromUtf8(kCounterUpdate),
                            {ParamValue{"RMTMAXI", ftInteger, Int(number)}}, id);
  }
  int64_t count(const std::string& sql) const { return db_->scalar(sql).value_or(-1); }
  int64_t plans() const { return count("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7"); }
  int64_t history() const { return count("SELECT COUNT(*) FROM ZR_CHANGE_LOG"); }
  int64_t counter() const {
    return count("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'");
  }
  int64_t amountOf(int number) const {
    return count(
        "SELECT CAST(VAL_PLAN AS INTEGER) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = " +
        std::to_string(number));
  }
};

// Each case sends its request twice under one id: without the id the second copy would be
// refused (a taken number, a stale record) or stored again.
TEST_P(RequestIdTest, ACopyIsAppliedOnceAndAnsweredLikeTheFirst) {
  struct Case {
    const char* name;
    std::function<void()> prepare;  // without an id
    std::function<int()> send;      // the request under the case's id; its rows affected
    std::function<int64_t()> stored;
  };
  const Case cases[] = {
      {"plan insert", [] {},
       [&] {
         apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 10), "id-insert"));
         return 0;
       },
       [&] { return plans(); }},
      {"plan modify", [&] { apply(Change(ChangeKind::Insert, {}, Plan(7, 5, 10), {})); },
       [&] {
         apply(Change(ChangeKind::Modify, Plan(7, 5, 10), Plan(7, 5, 20), "id-modify"));
         return 0;
       },
       [&] { return amountOf(5); }},
      {"plan delete", [&] { apply(Change(ChangeKind::Insert, {}, Plan(7, 6, 10), {})); },
       [&] {
         apply(Change(ChangeKind::Delete, Plan(7, 6, 10), {}, "id-delete"));
         return 0;
       },
       [&] { return plans(); }},
      {"note insert", [] {},
       [&] {
         apply(Note(7, "Pagado en efectivo", "id-note"), "DtsPNotas");
         return 0;
       },
       [&] { return count("SELECT COUNT(*) FROM ZR_NOTES"); }},
      {"counter insert", [] {},
       [&] {
         apply(ChangeRecord{ChangeKind::Insert,
                            kCounterFields,
                            {},
                            {Small(8), Text("NM_PLEDU"), Int(1)},
                            "id-counter"},
               "DtsPTrabajo");
         return 0;
       },
       [&] { return count("SELECT COUNT(*) FROM GN_CORMT"); }},
      {"counter update", [] {}, [&] { return writeCounter(4, "id-execute"); },
       [&] { return counter(); }},
      {"update of no row", [] {},
       [&] {
         return server_->execute(
             token_, "DtsPTrabajo",
             u"UPDATE GN_CORMT SET RMT_MAXI = 9 WHERE COD_EMPR = 8 AND NOM_TABL = 'NM_PLEDU'", {},
             "id-no-row");
       },
       [&] { return count("SELECT COUNT(*) FROM ZR_REQUESTS WHERE ROWS_AFFECTED = 0"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    const int rows = c.send();
    const int64_t stored = c.stored();
    const int64_t logged = history();
    EXPECT_EQ(MessageOf([&] { EXPECT_EQ(c.send(), rows); }), "");
    EXPECT_EQ(c.stored(), stored);
    EXPECT_EQ(history(), logged);
  }
  EXPECT_EQ(writeCounter(5, "id-another"), 1);
}

TEST_P(RequestIdTest, ARefusalIsAnsweredAgainToAnIdenticalCopy) {
  const ChangeRecord taken = Change(ChangeKind::Insert, {}, Plan(7, 1, 10), "id-taken");
  EXPECT_EQ(MessageOf([&] { apply(taken); }), kTaken);
  // Applied again, the copy would now be stored: it gets the first answer instead.
  db_->exec("DELETE FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = 1");
  try {
    apply(taken);
    ADD_FAILURE() << "the copy was applied";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message().toUtf8(), kTaken);
    EXPECT_EQ(e.reason(), refusal_reason::kNumberTaken);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = 1"), 0);
  EXPECT_EQ(MessageOf([&] { writeCounter(2, "id-lower"); }), kTaken);
  EXPECT_EQ(MessageOf([&] { writeCounter(2, "id-lower"); }), kTaken);
  EXPECT_EQ(counter(), 3);
}

TEST_P(RequestIdTest, AnotherRequestUnderAnAppliedIdIsRefusedAndNotApplied) {
  apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 10), "id-1"));
  EXPECT_EQ(writeCounter(4, "id-2"), 1);
  struct Case {
    const char* name;
    std::function<void()> send;
  } cases[] = {
      {"another plan", [&] { apply(Change(ChangeKind::Insert, {}, Plan(7, 5, 10), "id-1")); }},
      {"the same plan changed",
       [&] { apply(Change(ChangeKind::Insert, {}, Plan(7, 4, 99), "id-1")); }},
      {"the plan's id on another provider", [&] { apply(Note(7, "Nota", "id-1"), "DtsPNotas"); }},
      {"another counter value", [&] { writeCounter(5, "id-2"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.send();
      ADD_FAILURE() << "applied";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message().toUtf8(), kAlreadySaved);
      EXPECT_EQ(e.reason(), refusal_reason::kAlreadySaved);
    }
  }
  EXPECT_EQ(plans(), 4);
  EXPECT_EQ(amountOf(4), 10);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ZR_NOTES"), 0);
  EXPECT_EQ(counter(), 4);
}

TEST_P(RequestIdTest, AfterARefusalAnotherRequestUnderTheIdIsApplied) {
  EXPECT_EQ(MessageOf([&] { apply(Change(ChangeKind::Insert, {}, Plan(7, 1, 10), "id-1")); }),
            kTaken);
  const ChangeRecord renumbered = Change(ChangeKind::Insert, {}, Plan(7, 4, 10), "id-1");
  apply(renumbered);
  EXPECT_EQ(plans(), 4);
  // Its outcome took the refusal's place.
  EXPECT_EQ(MessageOf([&] { apply(renumbered); }), "");
  EXPECT_EQ(plans(), 4);
  EXPECT_EQ(MessageOf([&] { apply(Change(ChangeKind::Insert, {}, Plan(7, 1, 10), "id-1")); }),
            kAlreadySaved);
}

TEST_P(RequestIdTest, IdsArePerUser) {
  apply(Note(7, "De Ana", "id-shared"), "DtsPNotas");
  const std::string luis = signOn("LUIS", "otra");
  server_->applyChange(luis, "DtsPNotas", Note(8, "De Luis", "id-shared"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM ZR_NOTES"), 2);
  server_->applyChange(luis, "DtsPNotas", Note(8, "De Luis", "id-shared"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM ZR_NOTES"), 2);
}

TEST_P(RequestIdTest, AMalformedIdIsRefused) {
  for (const std::string& id : {std::string(65, 'a'), std::string("id con espacios"),
                                std::string("id'; DROP TABLE ZR_REQUESTS")}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(MessageOf([&] { apply(Note(7, "Nota", id), "DtsPNotas"); }),
              "Identificador de solicitud no válido");
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM ZR_NOTES"), 0);
}

TEST_P(RequestIdTest, IdsOlderThanTheBoundAreCleanedUp) {
  const ChangeRecord note = Note(7, "Nota", "id-old");
  apply(note, "DtsPNotas");
  auto kept = [&] { return count("SELECT COUNT(*) FROM ZR_REQUESTS WHERE REQUEST_ID = 'id-old'"); };
  // A session lasts less than the bound: the clerk signs on again.
  now_ += 23 * 60 * 60;
  token_ = signOn("ANA", "clave secreta");
  apply(Note(7, "Otra", "id-later"), "DtsPNotas");
  EXPECT_EQ(kept(), 1);
  apply(note, "DtsPNotas");
  EXPECT_EQ(count("SELECT COUNT(*) FROM ZR_NOTES"), 2);
  now_ += 60 * 60 + 61;
  token_ = signOn("ANA", "clave secreta");
  apply(Note(7, "Una más", "id-latest"), "DtsPNotas");
  EXPECT_EQ(kept(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ZR_REQUESTS"), 2);
  // Past the bound a copy is a new request.
  apply(note, "DtsPNotas");
  EXPECT_EQ(count("SELECT COUNT(*) FROM ZR_NOTES"), 4);
}

// Two servers on one database, each with its sessions, get the same copies at the same
// moment: one applies each request, the other answers its outcome.
TEST_P(RequestIdTest, TwoServersReceivingOneIdAtOnceApplyItOnce) {
  constexpr int kRequests = 12;
  constexpr int kCopiesEach = 2;
  std::unique_ptr<AppServer> servers[] = {OpenAppServer(db_->url()), OpenAppServer(db_->url())};
  const std::string tokens[] = {
      servers[0]->signOn(SignOnRequest{"", "ANA", "clave secreta"}).token,
      servers[1]->signOn(SignOnRequest{"", "ANA", "clave secreta"}).token};
  for (int request = 0; request < kRequests; ++request) {
    const ChangeRecord plan = Change(ChangeKind::Insert, {}, Plan(7, 10 + request, request),
                                     "id-at-once-" + std::to_string(request));
    std::latch start(2 * kCopiesEach);
    std::vector<std::thread> copies;
    std::vector<std::string> answers(2 * kCopiesEach);
    for (size_t copy = 0; copy < answers.size(); ++copy)
      copies.emplace_back([&, copy] {
        start.arrive_and_wait();
        answers[copy] = MessageOf(
            [&] { servers[copy % 2]->applyChange(tokens[copy % 2], "DtsPNmPledu", plan); });
      });
    for (std::thread& t : copies) t.join();
    for (const std::string& answer : answers) EXPECT_EQ(answer, "") << request;
  }
  EXPECT_EQ(plans(), 3 + kRequests);
  EXPECT_EQ(history(), kRequests);
}

INSTANTIATE_TEST_SUITE_P(Backends, RequestIdTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

class RequestIdSchemaTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RequestIdSchemaTest, APreviousVersionDatabaseGainsTheRequestIdsOnInit) {
  TestDatabase db(GetParam());
  {
    auto storage = OpenStorage(db.url());
    auto c = storage->acquire();
    CreateOrUpgradeSchema(*c, 5);
  }
  db.exec(
      "INSERT INTO GN_EMPRE VALUES (7, 'Compañía Siete S.A.', 'SIETE', '900.000.007-1', NULL);");
  AddUser(db.url(), "ana", "A", {7}, "clave");
  InitializeDatabase(db.url(), false);
  auto server = OpenAppServer(db.url());
  const std::string token = server->signOn(SignOnRequest{"", "ANA", "clave"}).token;
  for (int copy = 0; copy < 2; ++copy)
    server->applyChange(token, "DtsPNotas", Note(7, "Nota", "id-upgraded"));
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZR_NOTES"), 1);
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZR_REQUESTS"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RequestIdSchemaTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
