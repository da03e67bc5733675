// The plan record's lifecycle on every storage back-end and over the network: stamps of
// new and edited records, the two branches of the plan numbering with the statements
// they send, and a number taken by another workstation meanwhile, numbered again by
// itself within its budget while a lost answer is never numbered again: the clerk's next
// post sends the same plan under the same request id.

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "suite/base/SessionGlobals.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/PlanEssentials.h"
#include "tests/support/SignedOnModule.h"

namespace {

// The tests compare the whole message, so a change in its wording fails them.
constexpr const char* kTaken =
    "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";
// The lost-request test throws this text itself and expects it back from Post unchanged.
constexpr const char* kLost = "Se perdió la conexión con el servidor de aplicaciones";

class PlanNumbering : public ::testing::TestWithParam<std::string> {
 protected:
  // The application's tag is the current company that new plans are stamped and numbered with. The
  // filter "1 = 0" matches no row, so the dataset opens empty and holds just what a test appends.
  void SetUp() override {
    module_ = std::make_unique<SignedOnModule>(GetParam());
    Application->setTag(1);
    module_->openPlans("1 = 0");
  }
  void TearDown() override { module_.reset(); }

  TDtmNmPledu& dm() { return module_->dm(); }
  SClientDataSet& plans() { return *module_->dm().QrzUvAraru; }
  static RequestCounts& requests() { return SignedOnModule::requests(); }
  int64_t number(const std::string& sql) { return module_->db().scalar(sql).value_or(-1); }
  int64_t counter(int company) {
    return number("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = " + std::to_string(company) +
                  " AND NOM_TABL = 'NM_PLEDU'");
  }
  // Begins a new plan of the current company, with all payroll needs to pay it and an
  // amount that marks it.
  void beginPlan(double amount) {
    plans().Append();
    FillPlanEssentials(plans(), module_->db(), static_cast<int>(Application->Tag()), amount);
  }
  int postPlan(double amount) {
    beginPlan(amount);
    plans().Post();
    return dm().QrzUvAraruRMT_PLED->AsInteger();
  }
  // Another workstation takes the company's next number.
  void takeNumberElsewhere(int company) {
    module_->db().exec("UPDATE GN_CORMT SET RMT_MAXI = RMT_MAXI + 1 WHERE COD_EMPR = " +
                       std::to_string(company));
  }

  std::unique_ptr<SignedOnModule> module_;
};

TEST_P(PlanNumbering, ANewRecordIsStampedWithTheUserTheCompanyAndNoThirdParty) {
  gStCodiUsua = u"USUARIOLARGO";
  // SetUp opened the plans under company 1, so finding company 2 in the record shows that Append
  // reads the tag at that moment.
  Application->setTag(2);
  const TDateTime before = Now();
  requests().clear();
  plans().Append();
  const TDateTime after = Now();
  // Every calculation reads both; the third party's rule ran once more for the 0.
  EXPECT_EQ(requests().readsOf("DtsPGnterce"), requests().readsOf("DtsPBifamil") + 1);
  // The twelve-letter user is cut to its first eight characters.
  EXPECT_EQ(dm().QrzUvAraruACT_USUA->AsString(), u"USUARIOL");
  EXPECT_GE(dm().QrzUvAraruACT_HORA->AsDateTime(), before);
  EXPECT_LE(dm().QrzUvAraruACT_HORA->AsDateTime(), after);
  EXPECT_EQ(dm().QrzUvAraruACT_ESTA->AsString(), u"A");
  EXPECT_EQ(dm().QrzUvAraruIND_OPER->AsString(), u"A");
  EXPECT_EQ(dm().QrzUvAraruCOD_EMPR->AsInteger(), 2);
  // Checked apart from the value, since a null field can also read as 0 through AsFloat.
  EXPECT_FALSE(dm().QrzUvAraruCOD_TERC->IsNull());
  EXPECT_EQ(dm().QrzUvAraruCOD_TERC->AsFloat(), 0);
  EXPECT_TRUE(dm().QrzUvAraruRMT_PLED->IsNull());
  EXPECT_TRUE(dm().QrzUvAraruCOD_EMPL->IsNull());
  plans().Cancel();
  EXPECT_EQ(counter(2), 330);  // cancelling consumes no number
}

TEST_P(PlanNumbering, AnEditCarriesTheMomentItBeganAndKeepsTheNumberAndTheCounter) {
  module_->openPlans("COD_EMPR = 1 AND RMT_PLED = 7");
  const TDateTime before = Now();
  plans().Edit();
  const TDateTime after = Now();
  EXPECT_EQ(dm().QrzUvAraruACT_USUA->AsString(), u"DEMO");
  EXPECT_EQ(dm().QrzUvAraruACT_ESTA->AsString(), u"M");
  EXPECT_EQ(dm().QrzUvAraruIND_OPER->AsString(), u"M");
  EXPECT_GE(dm().QrzUvAraruACT_HORA->AsDateTime(), before);
  EXPECT_LE(dm().QrzUvAraruACT_HORA->AsDateTime(), after);
  // Cleared after Edit so that the counts below cover Post alone: storing an edit neither reads
  // nor writes the counter.
  requests().clear();
  plans().Post();
  EXPECT_EQ(dm().QrzUvAraruRMT_PLED->AsInteger(), 7);
  EXPECT_EQ(requests().readsOf("DtsPGnCormt"), 0);
  EXPECT_EQ(requests().executes, 0);
  EXPECT_EQ(counter(1), 340);
  EXPECT_EQ(number("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = 7 AND "
                   "ACT_ESTA = 'M' AND IND_OPER = 'M' AND ACT_USUA = 'DEMO'"),
            1);
}

struct BranchCase {
  const char* name;
  int keepUpTo;  // the company's plans above it are removed
  int first;
  int second;
};

// Both cases use company 7, and each starts by deleting its counter row and the plans above
// keepUpTo. With plans left up to 57 the first post gets 58 and the second 59; with none left they
// get 1 and 2. The second case also clears away what the first one posted.
TEST_P(PlanNumbering, WithoutCounterRowTheHighestPlanDecidesThenTheCounterAlone) {
  const std::vector<BranchCase> cases = {
      {"ACompanyWithPlansUpTo57", 57, 58, 59},
      {"ACompanyWithoutPlans", 0, 1, 2},
  };
  Application->setTag(7);
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.name);
    module_->db().exec(
        "DELETE FROM GN_CORMT WHERE COD_EMPR = 7; DELETE FROM NM_PLEDU WHERE "
        "COD_EMPR = 7 AND RMT_PLED > " +
        std::to_string(c.keepUpTo));
    requests().clear();
    EXPECT_EQ(postPlan(1), c.first);
    EXPECT_EQ(counter(7), c.first);
    // Without a counter row the highest plan is read once, and the row then appears without any
    // execute request.
    EXPECT_EQ(requests().readsOf("DtsPSecConc"), 1);
    EXPECT_EQ(requests().executes, 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM GN_CORMT WHERE COD_EMPR = 7"), 1);
    EXPECT_EQ(dm().QrySecConc->Params()[0]->Value().toInt(), 7);
    // The quotes are part of the parameter's value, not just of the SQL around it.
    EXPECT_EQ(dm().QryGnCormt->ParamByName(u"NOMTABL")->Value().toString(), u"'NM_PLEDU'");

    requests().clear();
    EXPECT_EQ(postPlan(2), c.second);
    EXPECT_EQ(counter(7), c.second);
    // The row now exists, so the highest plan is not read again and a single execute moves the
    // counter on.
    EXPECT_EQ(requests().readsOf("DtsPSecConc"), 0);
    EXPECT_EQ(requests().executes, 1);
    const SWorkDataSet& work = *module_->window().CdsTrabajo();
    // Compared to the last space and line break: the company is written into the text, while the
    // new number travels as a parameter.
    EXPECT_EQ(work.CommandText(),
              u" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI \r\n WHERE COD_EMPR = 7\r\n"
              u" AND NOM_TABL = 'NM_PLEDU'\r\n");
    EXPECT_EQ(work.ParamByName(u"RMTMAXI")->Value().toInt(), c.second);
    EXPECT_EQ(number("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = " +
                     std::to_string(c.second) + " AND VAL_PLAN = 2"),
              1);
  }
}

TEST_P(PlanNumbering, ANumberTakenMeanwhileIsTakenAgainByItself) {
  int collisions = 3;
  // The counter starts at 340. Just before each of the first three counter writes another
  // workstation moves it on, to 341, 342 and 343, so the fourth try gets 344 after three retries.
  requests().before = [&](const std::string& call, const std::string&) {
    if (call == "execute" && collisions-- > 0) takeNumberElsewhere(1);
  };
  EXPECT_EQ(postPlan(5), 344);
  EXPECT_EQ(dm().NumberRetry().retries(), 3);
  EXPECT_EQ(counter(1), 344);
  EXPECT_EQ(plans().State(), TDataSetState::dsBrowse);
}

TEST_P(PlanNumbering, APlanNumberAlreadyStoredIsNumberedAgainAndStoredOnce) {
  // Here the counter is free but its next two numbers, 341 and 342, already belong to stored
  // plans. Two tries fail on them and the third stores 343, leaving the counter there too.
  module_->db().exec(
      "INSERT INTO NM_PLEDU (COD_EMPR, RMT_PLED) VALUES (1, 341);"
      "INSERT INTO NM_PLEDU (COD_EMPR, RMT_PLED) VALUES (1, 342);");
  EXPECT_EQ(postPlan(6), 343);
  EXPECT_EQ(dm().NumberRetry().retries(), 2);
  EXPECT_EQ(counter(1), 343);
  EXPECT_EQ(number("SELECT COUNT(*) FROM NM_PLEDU WHERE VAL_PLAN = 6"), 1);
}

TEST_P(PlanNumbering, WhenTheTriesRunOutTheClerkKeepsEverythingTyped) {
  // With no limit on the collisions every try is overtaken, which uses up the whole budget.
  requests().before = [&](const std::string& call, const std::string&) {
    if (call == "execute") takeNumberElsewhere(1);
  };
  beginPlan(7);
  dm().QrzUvAraruNUM_CUOT->setAsInteger(12);
  EXPECT_EQ(MessageOf([&] { plans().Post(); }), kTaken);
  // Lifted so that the second Post below can succeed.
  requests().before = nullptr;
  EXPECT_EQ(plans().State(), TDataSetState::dsInsert);
  EXPECT_EQ(dm().QrzUvAraruVAL_PLAN->AsFloat(), 7);
  EXPECT_EQ(dm().QrzUvAraruNUM_CUOT->AsInteger(), 12);
  // The first attempt is not a retry, hence one less than the maximum.
  EXPECT_EQ(dm().NumberRetry().retries(), PlanNumberRetry::kMaxAttempts - 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM NM_PLEDU WHERE VAL_PLAN = 7"), 0);
  // Posting again numbers again.
  plans().Post();
  // Compared with the counter instead of a fixed number, because each collision above moved the
  // counter on.
  EXPECT_EQ(dm().QrzUvAraruRMT_PLED->AsInteger(), counter(1));
}

struct LostCase {
  const char* name;
  const char* call;     // the request whose answer is lost
  bool afterTheServer;  // lost on its way back, after the server did the work
  int stored;           // plans with the marker afterwards
  bool keepsNumber;     // the clerk's next post sends the plan under the number it had
};

// The post ends at the lost answer. The clerk's next post sends the same insert under the
// same request id, which the server stores once; a lost counter write only costs a number.
TEST_P(PlanNumbering, ALostRequestOrAnswerIsNeverTriedAgain) {
  const std::vector<LostCase> cases = {
      {"CounterWriteLostOnItsWay", "execute", false, 0, false},
      {"CounterWriteAnswerLost", "execute", true, 0, false},
      {"PlanInsertLostOnItsWay", "applyChange", false, 0, true},
      {"PlanInsertAnswerLost", "applyChange", true, 1, true},
  };
  double marker = 100;
  for (const LostCase& c : cases) {
    SCOPED_TRACE(c.name);
    ++marker;
    auto lose = [&c](const std::string& call, const std::string&) {
      if (call == c.call) throw EConnectionLost(UnicodeString::fromUtf8(kLost));
    };
    (c.afterTheServer ? requests().after : requests().before) = lose;
    requests().clear();
    beginPlan(marker);
    EXPECT_EQ(MessageOf([&] { plans().Post(); }), kLost);
    requests().before = requests().after = nullptr;
    EXPECT_EQ(plans().State(), TDataSetState::dsInsert);
    EXPECT_EQ(dm().NumberRetry().retries(), 0);
    EXPECT_EQ(requests().executes, 1);
    auto stored = [&] {
      return number("SELECT COUNT(*) FROM NM_PLEDU WHERE VAL_PLAN = " +
                    std::to_string(static_cast<int>(marker)));
    };
    EXPECT_EQ(stored(), c.stored);

    const Variant lostNumber = dm().QrzUvAraruRMT_PLED->Value();
    const std::string lostId = plans().RequestId();
    requests().clear();
    plans().Post();
    EXPECT_EQ(plans().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(requests().executes, c.keepsNumber ? 0 : 1);
    if (c.keepsNumber) {
      EXPECT_EQ(dm().QrzUvAraruRMT_PLED->Value(), lostNumber);
      EXPECT_EQ(number("SELECT COUNT(*) FROM ZR_REQUESTS WHERE REQUEST_ID = '" + lostId + "'"), 1);
    }
    EXPECT_EQ(dm().QrzUvAraruRMT_PLED->AsInteger(), counter(1));
    EXPECT_EQ(stored(), 1);
  }
}

// The clerk changes the plan after its insert was stored with the answer lost: the server
// answers that the request was saved already, and however often he posts again the plan is
// stored once, under its number, until he cancels and reads the data again.
TEST_P(PlanNumbering, APlanChangedAfterItsLostInsertIsNeverStoredTwice) {
  requests().after = [](const std::string& call, const std::string&) {
    if (call == "applyChange") throw EConnectionLost(UnicodeString::fromUtf8(kLost));
  };
  beginPlan(777);
  EXPECT_EQ(MessageOf([&] { plans().Post(); }), kLost);
  requests().after = nullptr;
  const int lostNumber = dm().QrzUvAraruRMT_PLED->AsInteger();
  const std::string lostId = plans().RequestId();
  dm().QrzUvAraruNUM_CUOT->setAsInteger(11);
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    EXPECT_EQ(MessageOf([&] { plans().Post(); }),
              "El cambio ya fue guardado en el servidor. Vuelva a consultar los datos.");
    EXPECT_EQ(plans().State(), TDataSetState::dsInsert);
    EXPECT_EQ(dm().QrzUvAraruRMT_PLED->AsInteger(), lostNumber);
    EXPECT_EQ(plans().RequestId(), lostId);
  }
  EXPECT_EQ(number("SELECT COUNT(*) FROM NM_PLEDU WHERE VAL_PLAN = 777"), 1);
  EXPECT_EQ(number("SELECT RMT_PLED FROM NM_PLEDU WHERE VAL_PLAN = 777"), lostNumber);
  plans().Cancel();
  EXPECT_NE(plans().RequestId(), lostId);
}

// Runs every test above once per back-end and ends each test's name with that back-end.
INSTANTIATE_TEST_SUITE_P(Backends, PlanNumbering, ::testing::Values("sqlite", "postgresql", "http"),
                         [](const auto& info) { return info.param; });

}  // namespace
