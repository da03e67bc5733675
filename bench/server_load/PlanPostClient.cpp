#include "bench/server_load/PlanPostClient.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "module/data/PlanNumberRetry.h"
#include "platform/remote/RequestId.h"
#include "platform/rtl/DateUtils.h"

using yanuva::transport::HttpClientOptions;

namespace {

using enum TFieldType;

constexpr const char* kCounterProvider = "DtsPGnCormt";
constexpr const char* kCounterWriter = "DtsPTrabajo";
constexpr const char* kPlanProvider = "DtsPNmPledu";

HttpClientOptions Options(const std::string& address) {
  HttpClientOptions options;
  options.server = address;
  return options;
}

// Whether `error` is the server saying that the number was taken meanwhile.
bool NumberTaken(const EDatabaseError& error) {
  return error.reason() == refusal_reason::kNumberTaken;
}

// The stored fields of a plan, as the plan dataset declares them.
const std::vector<FieldDef>& PlanFields() {
  // insertPlan() lists its values in this order, so a change here needs the same change there.
  static const std::vector<FieldDef> fields{
      {"ACT_USUA", ftString, 8},    {"ACT_HORA", ftDateTime}, {"ACT_ESTA", ftFixedChar, 1},
      {"COD_EMPR", ftSmallint},     {"RMT_PLED", ftInteger},  {"COD_EMPL", ftFloat},
      {"NRO_CONT", ftString, 12},   {"COD_BENE", ftFloat},    {"COD_CONC", ftSmallint},
      {"VAL_PLAN", ftFloat},        {"FEC_PAGO", ftDateTime}, {"COD_TERC", ftFloat},
      {"IND_OPER", ftFixedChar, 1}, {"NUM_CUOT", ftSmallint}};
  return fields;
}

}  // namespace

// Seeding with the marker gives clients different pause sequences, so that those which collided
// once do not retry in step.
PlanPostClient::PlanPostClient(const std::string& address, std::string token, int company,
                               long marker)
    : server_(Options(address)),
      token_(std::move(token)),
      company_(company),
      marker_(marker),
      random_(static_cast<std::minstd_rand::result_type>(marker)) {}

void PlanPostClient::post() {
  for (int attempt = 1; attempt <= PlanNumberRetry::kMaxAttempts; ++attempt) {
    if (attempt > 1) {
      pause(attempt);
      ++retries_;
    }
    // Read again on each try, since a refused number means that another client may have moved the
    // counter.
    const int number = nextNumber();
    // The insert is tried only once the counter holds the number; a refusal by either leads to
    // another try.
    if (writeCounter(number) && insertPlan(number)) {
      // Counted after success only, so every try of one post carries the same VAL_PLAN.
      ++posted_;
      return;
    }
  }
  throw std::runtime_error("the plan number was taken on every one of " +
                           std::to_string(PlanNumberRetry::kMaxAttempts) + " tries");
}

int PlanPostClient::nextNumber() {
  const std::vector<ParamValue> params{
      {"CODEMPR", ftSmallint, Variant(static_cast<int16_t>(company_))},
      {"NOMTABL", ftString, Variant(u"'NM_PLEDU'")}};
  const DataPacket counter = server_.getRecords(token_, kCounterProvider, UnicodeString(), params);
  if (counter.rowCount() != 1)
    throw std::runtime_error("company " + std::to_string(company_) + " has no plan counter");
  return counter.value(0, 0).toInt() + 1;
}

bool PlanPostClient::writeCounter(int number) {
  const UnicodeString text = u" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI \r\n WHERE COD_EMPR = " +
                             UnicodeString::fromUtf8(std::to_string(company_)) +
                             u"\r\n AND NOM_TABL = 'NM_PLEDU'\r\n";
  try {
    server_.execute(token_, kCounterWriter, text,
                    {{"RMTMAXI", ftInteger, Variant(static_cast<int32_t>(number))}},
                    NewRequestId());
    return true;
  } catch (const EDatabaseError& e) {
    if (!NumberTaken(e)) throw;
    return false;
  }
}

bool PlanPostClient::insertPlan(int number) {
  // The company's first employee as his own beneficiary, on his first contract.
  const double employee = 10000000.0 + company_ * 1000000.0;
  ChangeRecord change;
  change.kind = ChangeKind::Insert;
  change.requestId = NewRequestId();
  change.fields = PlanFields();
  change.newValues = {Variant(u"DEMO"),
                      Variant::fromDateTime(Now()),
                      Variant(u"A"),
                      Variant(static_cast<int16_t>(company_)),
                      Variant(static_cast<int32_t>(number)),
                      Variant(employee),
                      Variant(UnicodeString::fromUtf8(std::to_string(company_) + "-1-1")),
                      Variant(employee),
                      Variant(static_cast<int16_t>(500)),
                      Variant(static_cast<double>(marker_ * 1000000 + posted_ + 1)),
                      Variant::fromDateTime(EncodeDate(2025, 3, 1)),
                      Variant(0.0),
                      Variant(u"A"),
                      Variant(static_cast<int16_t>(10))};
  try {
    server_.applyChange(token_, kPlanProvider, change);
    return true;
  } catch (const EDatabaseError& e) {
    if (!NumberTaken(e)) throw;
    return false;
  }
}

void PlanPostClient::pause(int attempt) {
  // The shift gives 8 ms for try 2 and 16 for try 3, doubling until kMaxPause caps it; the random
  // draw from 1 ms up to that ceiling spreads rivals apart.
  const int64_t ceiling =
      std::min<int64_t>(PlanNumberRetry::kMaxPause.count(), int64_t{2} << attempt);
  std::this_thread::sleep_for(
      std::chrono::milliseconds(std::uniform_int_distribution<int64_t>(1, ceiling)(random_)));
}
