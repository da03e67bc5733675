// The plan record's field rules and derived names against a real server (in-process on
// SQLite, and a server process on loopback): what each code accepts or refuses with
// which message, which names it leaves, how many requests it costs, and what a server
// failure in the middle leaves behind.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/vcl/Application.h"
#include "tests/data/PlanFixtures.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/SignedOnModule.h"

namespace {

// The same text goes into the thrown exception and into the comparison, so the tests see whether
// the message reaches the caller unchanged.
constexpr const char* kLost = "Se perdió la conexión con el servidor de aplicaciones";

using Names = std::vector<std::pair<const char*, const char*>>;

// The parameter is the backend name handed to SignedOnModule. Each test gets a newly built
// database and signed-on data module, so what one test changes in them is not seen by the next.
class PlanRules : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    module_ = std::make_unique<SignedOnModule>(GetParam());
    AddPlanFixtures(module_->db());
    // The tag is the current company that the look-ups are made for. Application outlives the
    // fixture and some tests set the tag to 2, so it is put back to 1 before each test.
    Application->setTag(1);
  }
  void TearDown() override { module_.reset(); }

  TDtmNmPledu& dm() { return module_->dm(); }
  SClientDataSet& plans() { return *module_->dm().QrzUvAraru; }
  static RequestCounts& requests() { return SignedOnModule::requests(); }
  // Look-ups, leaving out the reads of the plans themselves.
  static int lookUps() { return requests().total() - requests().readsOf("DtsPNmPledu"); }

  // Every request to `provider` is lost on its way until the returned guard ends.
  struct LostRequests {
    // The hook keeps the pointer, not a copy of the text, so pass a string literal or other text
    // that outlives the guard. CountingAppServer has already counted the request when this hook
    // throws, so a lost request still shows in readsOf() although the inner server never got it.
    explicit LostRequests(const char* provider) {
      requests().before = [provider](const std::string&, const std::string& target) {
        if (target == provider) throw EConnectionLost(UnicodeString::fromUtf8(kLost));
      };
    }
    // Removes whatever hook is set and does not bring back an earlier one, so two guards cannot be
    // nested.
    ~LostRequests() { requests().before = nullptr; }
  };

  // Whole texts are compared, so a single space and an empty text differ: a concept found without
  // a name gives " ", while an unknown concept leaves "".
  void expectNames(const Names& names) {
    for (const auto& [field, text] : names)
      EXPECT_EQ(plans().FieldByName(field)->AsString().toUtf8(), text) << field;
  }

  std::unique_ptr<SignedOnModule> module_;
};

// One assignment in a new record: employee and contract prepare the record, then value goes into
// field, and the remaining members say what must be seen afterwards.
struct RuleCase {
  const char* name;
  int company;
  Variant employee;          // null: none typed
  const char16_t* contract;  // null: none typed
  const char* field;
  Variant value;
  const char* error;  // empty when accepted
  const char* shown;  // the field's text afterwards
  Names names;        // derived names afterwards
  // An unknown third party costs 1, because a refusal stops before the recalculation. A known one
  // costs 4: the same look-up plus the 3 of recalculating a record without a contract. With a
  // contract the recalculation takes 4.
  int requests;       // look-ups the assignment cost, the recalculation included
};

TEST_P(PlanRules, EachCodeIsLookedUpAndAWrongOneRefusedWithItsMessage) {
  // As a value, null clears the code. A cleared third party or concept is still looked up, as
  // zero: company 1 has no such code and refuses it, while company 2 has one and accepts it,
  // showing "Ninguno" or "Sin concepto".
  const Variant none = Variant::Null();
  const Variant employee(900.0);
  // clang-format off
  const std::vector<RuleCase> cases = {
      {"EmployeeWithHisContract", 1, none, u"C-900", "COD_EMPL", employee, "", "900",
       {{"DtfNmbEmpl", "Ana María"}, {"DtfApeEmpl", "Rojas Díaz"}, {"DtfCodInte", "E900"}}, 5},
      {"TheCurrentCompanysEmployee", 2, none, u"C-900", "COD_EMPL", employee, "", "900",
       {{"DtfNmbEmpl", "Otra"}, {"DtfApeEmpl", "Empresa"}, {"DtfCodInte", "X900"}}, 5},
      {"AnotherEmployeesContractIsAccepted", 1, employee, nullptr, "NRO_CONT", Variant(u"C-901"),
       "", "C-901", {{"DtfNmbEmpl", ""}, {"DtfCodInte", ""}}, 5},
      {"AnUnknownContractIsAccepted", 1, employee, nullptr, "NRO_CONT", Variant(u"NO-EXISTE"),
       "", "NO-EXISTE", {{"DtfNmbEmpl", ""}}, 5},
      {"AClearedContractClearsTheEmployeesNames", 1, employee, u"C-900", "NRO_CONT", none,
       "", "", {{"DtfNmbEmpl", ""}, {"DtfApeEmpl", ""}}, 3},
      {"AFamilyMember", 1, employee, nullptr, "COD_BENE", Variant(9002.0),
       "", "9002", {{"DtfNomBeneficiario", "Eva"}, {"DtfApeBeneficiario", "Rojas"}}, 4},
      {"AFamilyMemberWithoutLastName", 1, employee, nullptr, "COD_BENE", Variant(9001.0),
       "", "9001", {{"DtfNomBeneficiario", "Luis"}, {"DtfApeBeneficiario", " "}}, 4},
      {"TheEmployeeAsHisOwnBeneficiary", 1, employee, u"C-900", "COD_BENE", employee, "", "900",
       {{"DtfNomBeneficiario", "Ana María"}, {"DtfApeBeneficiario", "Rojas Díaz"}}, 6},
      {"NoFamilyMemberFallsBackToTheEmployee", 1, employee, nullptr, "COD_BENE", Variant(12345.0),
       "", "12345", {{"DtfNomBeneficiario", ""}}, 5},
      {"AClearedBeneficiaryWithAnEmployee", 1, employee, nullptr, "COD_BENE", none,
       "", "", {}, 5},
      {"ABeneficiaryBeforeAnyEmployeeIsRefused", 1, none, nullptr, "COD_BENE", Variant(5.0),
       "Código de Beneficiario No Válido", "",
       {{"DtfNomBeneficiario", ""}, {"DtfApeBeneficiario", ""}}, 2},
      {"ABeneficiaryBeforeAnyEmployeeWhereEmployeeZeroExists", 2, none, nullptr, "COD_BENE",
       Variant(5.0), "", "5", {}, 5},
      {"AKnownThirdParty", 1, none, nullptr, "COD_TERC", Variant(77.0),
       "", "77", {{"DtfNomTercero", "Colegio"}, {"DtfApeTercero", "Mayor"}}, 4},
      {"AnUnknownThirdPartyIsRefused", 1, none, nullptr, "COD_TERC", Variant(55.0),
       "Código de Tercero No Válido", "0", {{"DtfNomTercero", ""}, {"DtfApeTercero", ""}}, 1},
      {"ZeroIsNoThirdParty", 1, none, nullptr, "COD_TERC", Variant(0.0),
       "", "0", {{"DtfNomTercero", ""}}, 4},
      {"AClearedThirdPartyIsRefused", 1, none, nullptr, "COD_TERC", none,
       "Código de Tercero No Válido", "0", {{"DtfNomTercero", ""}}, 1},
      {"AClearedThirdPartyWhereThirdPartyZeroExists", 2, none, nullptr, "COD_TERC", none,
       "", "", {{"DtfNomTercero", "Ninguno"}, {"DtfApeTercero", "Tercero"}}, 4},
      {"AKnownConcept", 1, none, nullptr, "COD_CONC", Variant(int32_t{500}),
       "", "500", {{"DtfNomConce", "Auxilio educativo"}}, 4},
      {"AConceptWithoutName", 1, none, nullptr, "COD_CONC", Variant(int32_t{599}),
       "", "599", {{"DtfNomConce", " "}}, 4},
      {"AnUnknownConceptIsRefused", 1, none, nullptr, "COD_CONC", Variant(int32_t{42}),
       "Código de Concepto No Válido", "", {{"DtfNomConce", ""}}, 1},
      {"AClearedConceptIsRefused", 1, none, nullptr, "COD_CONC", none,
       "Código de Concepto No Válido", "", {}, 1},
      {"AClearedConceptWhereConceptZeroExists", 2, none, nullptr, "COD_CONC", none,
       "", "", {{"DtfNomConce", "Sin concepto"}}, 4},
  };
  // clang-format on
  module_->openPlans("1 = 0");
  // The dataset was opened on a condition that no plan meets, so each case works in an appended
  // record of its own.
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application->setTag(c.company);
    plans().Append();
    if (!c.employee.isNull()) dm().QrzUvAraruCOD_EMPL->setValue(c.employee);
    if (c.contract) dm().QrzUvAraruNRO_CONT->setAsString(c.contract);
    // The two assignments above run their own rules and cost look-ups too, so counting starts only
    // here.
    requests().clear();
    TField& field = *plans().FieldByName(c.field);
    EXPECT_EQ(MessageOf([&] { field.setValue(c.value); }), c.error);
    // A refused value leaves the previous one. In a new record that is 0 for COD_TERC and empty
    // for COD_BENE and COD_CONC, which is why the refused cases expect different texts.
    EXPECT_EQ(field.AsString().toUtf8(), c.shown);
    EXPECT_EQ(plans().State(), TDataSetState::dsInsert);
    expectNames(c.names);
    EXPECT_EQ(lookUps(), c.requests);
    // Drops the record unposted, so that the next case does not inherit its employee, contract or
    // names.
    plans().Cancel();
  }
}

struct CompanyCase {
  const char* name;
  int plan;     // of company 1
  int company;  // the current one while the plan is edited
  double code;
  const char* error;  // empty when accepted
};

// A plan read in one company and edited after the current company changed: the
// beneficiary is looked up in the current company, never in the record's COD_EMPR.
TEST_P(PlanRules, TheBeneficiaryIsLookedUpInTheCurrentCompanyWhenTheRecordsDiffers) {
  const std::vector<CompanyCase> cases = {
      // Employee 900's family member 9002 is company 1's; company 7 knows neither.
      {"AFamilyMemberOfTheRecordsCompanyOnly", 9001, 7, 9002, "Código de Beneficiario No Válido"},
      // A plan without employee falls back to employee 0, whom company 2 alone has.
      {"AnEmployeeOfTheCurrentCompanyOnly", 9005, 2, 5, ""},
  };
  for (const CompanyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application->setTag(1);
    module_->openPlans("COD_EMPR = 1 AND RMT_PLED = " + std::to_string(c.plan));
    Application->setTag(c.company);
    plans().Edit();
    ASSERT_EQ(dm().QrzUvAraruCOD_EMPR->AsInteger(), 1);
    const UnicodeString before = dm().QrzUvAraruCOD_BENE->AsString();
    EXPECT_EQ(MessageOf([&] { dm().QrzUvAraruCOD_BENE->setAsFloat(c.code); }), c.error);
    EXPECT_EQ(
        dm().QrzUvAraruCOD_BENE->AsString(),
        *c.error ? before : UnicodeString::fromUtf8(std::to_string(static_cast<int>(c.code))));
    plans().Cancel();
  }
}

// The rule clears the derived names before it looks the code up, so after a refusal the record
// holds the old code, 77, with empty names.
TEST_P(PlanRules, ARejectedCodeKeepsThePreviousOneAndTheNamesStayClearedUntilRecalculated) {
  module_->openPlans("COD_EMPR = 1 AND RMT_PLED = 9001");
  plans().Edit();
  EXPECT_EQ(MessageOf([&] { dm().QrzUvAraruCOD_TERC->setAsFloat(55); }),
            "Código de Tercero No Válido");
  EXPECT_EQ(dm().QrzUvAraruCOD_TERC->AsInteger(), 77);
  expectNames({{"DtfNomTercero", ""}, {"DtfApeTercero", ""}});
  // Assigning an unrelated field recalculates the whole record, and the names of the third party
  // 77 that was kept come back.
  dm().QrzUvAraruVAL_PLAN->setAsFloat(2);
  expectNames({{"DtfNomTercero", "Colegio"}, {"DtfApeTercero", "Mayor"}});
}

struct CalcCase {
  const char* name;
  int plan;
  int company;
  Names names;
  // 0 stands for the employee and 1 for a family member. A beneficiary found in neither place
  // gives 1 as well (plan 9004), and a plan without codes gives 0.
  int source;    // RadioGroup1's item
  int requests;  // look-ups of the one calculation
};

TEST_P(PlanRules, DerivedNamesComeFromTheCurrentCompanyAtThreeOrFourRequests) {
  const std::vector<CalcCase> cases = {
      {"EverythingKnownAndTheEmployeeHisOwnBeneficiary",
       9001,
       1,
       {{"DtfNmbEmpl", "Ana María"},
        {"DtfApeEmpl", "Rojas Díaz"},
        {"DtfCodInte", "E900"},
        {"DtfNomBeneficiario", "Ana María"},
        {"DtfApeBeneficiario", "Rojas Díaz"},
        {"DtfNomTercero", "Colegio"},
        {"DtfApeTercero", "Mayor"},
        {"DtfNomConce", "Auxilio educativo"}},
       0,
       4},
      {"NoContractButAFamilyMember",
       9002,
       1,
       {{"DtfNmbEmpl", ""},
        {"DtfCodInte", ""},
        {"DtfNomBeneficiario", "Eva"},
        {"DtfApeBeneficiario", "Rojas"},
        {"DtfNomTercero", ""}},
       1,
       3},
      {"AnotherEmployeesContractAndANamelessFamilyMember",
       9003,
       1,
       {{"DtfNmbEmpl", ""}, {"DtfNomBeneficiario", "Luis"}, {"DtfApeBeneficiario", " "}},
       1,
       4},
      {"NeitherEmployeeNorFamilyAndAnUnknownConcept",
       9004,
       1,
       {{"DtfNmbEmpl", "Ana María"},
        {"DtfNomBeneficiario", ""},
        {"DtfApeBeneficiario", ""},
        {"DtfNomConce", ""}},
       1,
       4},
      {"NoCodesAtAll",
       9005,
       1,
       {{"DtfNmbEmpl", ""}, {"DtfNomBeneficiario", ""}, {"DtfNomConce", " "}},
       0,
       3},
      {"ThePlanReadInAnotherCompany",
       9001,
       2,
       {{"DtfNmbEmpl", "Otra"},
        {"DtfNomBeneficiario", "Otra"},
        {"DtfApeBeneficiario", "Empresa"},
        {"DtfNomTercero", ""},
        {"DtfNomConce", "Auxilio educativo"}},
       0,
       4},
  };
  for (const CalcCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The company comes from the tag, not from the plan's COD_EMPR: plan 9001 belongs to company
    // 1, yet with tag 2 it shows employee "Otra".
    Application->setTag(c.company);
    // Opening already calculates the first record, so the counts must be cleared before it. The
    // condition picks a single plan, which makes the total that of one calculation.
    requests().clear();
    module_->openPlans("COD_EMPR = 1 AND RMT_PLED = " + std::to_string(c.plan));
    expectNames(c.names);
    EXPECT_EQ(module_->window().RadioGroup1->ItemIndex(), c.source);
    EXPECT_EQ(lookUps(), c.requests);
  }
}

// Plan 9002 first moves the radio group to 1; without that, the 0 expected after Append() could be
// a leftover.
TEST_P(PlanRules, ANewRecordShowsNoNamesAndTheEmployeesSource) {
  module_->openPlans("COD_EMPR = 1 AND RMT_PLED = 9002");
  EXPECT_EQ(module_->window().RadioGroup1->ItemIndex(), 1);
  plans().Append();
  EXPECT_EQ(module_->window().RadioGroup1->ItemIndex(), 0);
  expectNames({{"DtfNmbEmpl", ""},
               {"DtfNomBeneficiario", ""},
               {"DtfNomTercero", ""},
               {"DtfApeTercero", ""},
               {"DtfNomConce", ""}});
}

TEST_P(PlanRules, AfterTheGridCalculatedItsRowsTheSourceBelongsToTheCurrentRecord) {
  module_->openPlans("COD_EMPR = 1 AND RMT_PLED BETWEEN 9001 AND 9005");
  plans().Next();  // plan 9002, a family member's
  ASSERT_EQ(module_->window().RadioGroup1->ItemIndex(), 1);
  requests().clear();
  // Calculating a row also sets the radio group, and plan 9005, the last of the five, would leave
  // it at 0. The current record is 9002, so the group has to return to 1.
  plans().CalcRowWindow(1, 5);  // the last row calculated is the employee's own plan 9005
  EXPECT_EQ(module_->window().RadioGroup1->ItemIndex(), 1);
  // Plans 9001, 9003, 9004 and 9005 in that order. The current plan 9002 was calculated by Next(),
  // before the counts were cleared, and is not calculated again.
  EXPECT_EQ(lookUps(), 4 + 4 + 4 + 3);
  {
    // While this object lives, the fields read row 5 instead of the current record.
    TDataSet::DisplayRow row(plans(), 5);
    EXPECT_EQ(dm().QrzUvAraruDtfNomConce->AsString(), u" ");
  }
  module_->window().RadioGroup1->setItemIndex(0);  // the clerk's own choice stands
  plans().CalcRowWindow(1, 3);
  EXPECT_EQ(module_->window().RadioGroup1->ItemIndex(), 1);
}

TEST_P(PlanRules, AServerLostDuringACalculationEndsItAndKeepsWhatEarlierStepsSet) {
  module_->openPlans("COD_EMPR = 1 AND RMT_PLED IN (9001, 9005)");
  // Starts on plan 9005, so that Prior() has to calculate 9001 while the third-party requests are
  // being lost.
  plans().Last();
  requests().clear();
  {
    const LostRequests lost("DtsPGnterce");
    EXPECT_EQ(MessageOf([&] { plans().Prior(); }), kLost);
  }
  // The employee is looked up before the third party, so his name is already set when the
  // exception ends the calculation.
  EXPECT_EQ(dm().QrzUvAraruDtfNmbEmpl->AsString().toUtf8(), "Ana María");
  // A single read shows that the lost request is not tried again. The concept comes after the
  // third party and is never asked for.
  EXPECT_EQ(requests().readsOf("DtsPGnterce"), 1);
  EXPECT_EQ(requests().readsOf("DtsPNmConce2"), 0);
}

TEST_P(PlanRules, AServerLostDuringARuleAbandonsTheAssignment) {
  module_->openPlans("COD_EMPR = 1 AND RMT_PLED = 9001");
  plans().Edit();
  {
    const LostRequests lost("DtsPGnterce");
    EXPECT_EQ(MessageOf([&] { dm().QrzUvAraruCOD_TERC->setAsFloat(101); }), kLost);
  }
  // The exception leaves the rule before the new code is stored, so 77 stays, and the record
  // remains in edit for another try.
  EXPECT_EQ(dm().QrzUvAraruCOD_TERC->AsInteger(), 77);
  EXPECT_EQ(plans().State(), TDataSetState::dsEdit);
}

// Runs each test once per transport. The parameter becomes the end of the test's name, so a new
// value may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Transports, PlanRules, ::testing::Values("sqlite", "http"),
                         [](const auto& info) { return info.param; });

}  // namespace
