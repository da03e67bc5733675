// Costs of one contract look-up and of opening the plans, each against its plainest
// reference in the same run: the look-up through the data module on the embedded server
// (lookup_embedded) against its statement prepared on SQLite (reference_lookup_sqlite); the
// same look-up against a server process on loopback (lookup_http) against a bare libcurl
// POST of the look-up's request to a bare libmicrohttpd server answering with the
// look-up's answer (reference_http_round_trip): the same bytes each way, beside the serve
// process's cheapest answer, GET /health (health_http, no target: the floor of the server's
// own HTTP handling); 10,000 plans opened on the embedded server (open_10k_plans_embedded)
// against the same rows stepped through on SQLite, every column read
// (reference_open_10k_sqlite). Each case also runs its reference in turns with itself
// (PairedReference), and its target is the median of those paired ratios; the references
// run on their own as well, and the ratio of the medians is printed beside it.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench/lookup/BareHttpServer.h"
#include "bench/rules/HealthClient.h"
#include "bench/rules/SqliteLookup.h"
#include "bench/support/PairedReference.h"
#include "bench/support/RatioTargets.h"
#include "module/data/DtmNmPledu.h"
#include "module/data/LookupRun.h"
#include "module/window/FrmNmPledu.h"
#include "platform/protocol/Messages.h"
#include "platform/remote/http/HttpProtocols.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "server/DatabaseAdmin.h"
#include "server/embedded/EmbeddedProtocol.h"
#include "suite/base/SessionGlobals.h"
#include "tests/server/http/ServeProcess.h"

using yanuva::transport::RegisterHttpProtocols;
using zuvararu::InitializeDatabase;

namespace {

constexpr const char* kContractLookup =
    "SELECT B.NOM_EMPL,B.APE_EMPL,B.COD_INTE FROM NM_CONTR C, BI_EMPLE B"
    " WHERE B.COD_EMPR = C.COD_EMPR AND B.COD_EMPL = C.COD_EMPL AND"
    " C.COD_EMPR = ?1 AND C.COD_EMPL = ?2 AND C.NRO_CONT = ?3";
// The plans of company 9, the 10,000 the environment adds.
constexpr const char* kBigCompanyPlans = "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 9";

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(sqlite3_errmsg(db));
}

struct Database {
  explicit Database(const std::string& path) { check(sqlite3_open(path.c_str(), &db), db); }
  ~Database() { sqlite3_close(db); }
  void exec(const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }
  sqlite3* db = nullptr;
};

// A demo database with 10,000 more plans, the main window signed on to it and one of its
// contracts to look up.
class Environment {
 public:
  Environment() {
    dir_ = std::filesystem::temp_directory_path() / ("yanuva-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "bench.sqlite").string();
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    InitializeDatabase("sqlite:" + path_, true);
    Database db(path_);
    // The big company is one of the demo user's, or its plans are not there for them.
    db.exec(
        "INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR, INI_EMPR, NIT_EMPR) "
        "VALUES (9, 'Empresa de prueba de carga', 'CARGA', '900.000.009-9');"
        "INSERT INTO ZR_USER_COMPANIES (USER_CODE, COD_EMPR) VALUES ('DEMO', 9)");
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO NM_PLEDU (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, RMT_PLED, COD_EMPL, "
        "NRO_CONT, COD_BENE, COD_CONC, VAL_PLAN, FEC_PAGO, COD_TERC, IND_OPER, NUM_CUOT) "
        "SELECT p.ACT_USUA, p.ACT_HORA, p.ACT_ESTA, 9, n.i, p.COD_EMPL, p.NRO_CONT, p.COD_BENE, "
        "p.COD_CONC, p.VAL_PLAN, p.FEC_PAGO, p.COD_TERC, p.IND_OPER, p.NUM_CUOT "
        "FROM n JOIN NM_PLEDU p ON p.COD_EMPR = 1 AND p.RMT_PLED = 1 + n.i % 340");
    sqlite3_stmt* first = nullptr;
    check(sqlite3_prepare_v2(db.db,
                             "SELECT COD_EMPL, NRO_CONT FROM NM_CONTR WHERE COD_EMPR = 1 "
                             "ORDER BY COD_EMPL LIMIT 1",
                             -1, &first, nullptr),
          db.db);
    check(sqlite3_step(first), db.db);
    employee_ = sqlite3_column_double(first, 0);
    contract_ = reinterpret_cast<const char*>(sqlite3_column_text(first, 1));
    sqlite3_finalize(first);

    zuvararu::embedded::RegisterEmbeddedProtocol();
    RegisterHttpProtocols();
    gStProtocolo = u"local";
    gStParSrv = UnicodeString::fromUtf8(path_);
    gStAliasCnx = u"YANUVA";
    gStParUsu = u"DEMO";
    gStParPas = u"demo";
    gStParEmp = u"1";
    dm_ = Create<TDtmNmPledu>(Application);
    window_ = Create<TFrmNmPledu>(Application);
  }

  ~Environment() {
    delete window_;
    delete dm_;
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  // The serve process stops while the embedded cases run, so that they run as they do
  // alone, with no other process holding the file.
  void useEmbedded() {
    reconnect(u"local", UnicodeString::fromUtf8(path_));
    server_.reset();
  }

  void useNetwork() {
    if (!server_) {
      server_ = std::make_unique<ServeProcess>(
          std::vector<std::string>{"serve", "--database", "sqlite:" + path_, "--listen",
                                   "127.0.0.1:0"},
          (dir_ / "serve.log").string());
      port_ = server_->waitForPort();
      if (port_ == 0) throw std::runtime_error("serve did not start");
    }
    reconnect(u"http", UnicodeString::fromUtf8("127.0.0.1:" + std::to_string(port_)));
  }

  bool lookUpContract() {
    return LookupRunByPosition(*dm_->QryNmContr, {CurrentCompanyValue(), Variant(employee_),
                                                  Variant(AnsiString(contract_))});
  }

  // The bodies of the look-up's request and of the server's answer, in the protocol's
  // JSON.
  std::pair<std::string, std::string> lookupMessages() {
    useEmbedded();
    if (!lookUpContract()) throw std::runtime_error("the contract was not found");
    SClientDataSet& lookup = *dm_->QryNmContr;
    std::vector<ParamValue> params;
    for (const auto& p : lookup.Params().items())
      params.push_back(ParamValue{p->Name().toUtf8(), p->DataType(), p->Value()});
    SDCOMConnection& connection = *window_->DCOMCnction();
    const std::string provider = lookup.ProviderName().toUtf8();
    const DataPacket packet =
        connection.server().getRecords(connection.token(), provider, lookup.CommandText(), params);
    return {yanuva::protocol::encodeStatementRequest(provider, lookup.CommandText(), params),
            yanuva::protocol::encodePacket(packet)};
  }

  const std::string& path() const { return path_; }
  int port() const { return port_; }
  double employee() const { return employee_; }
  const std::string& contract() const { return contract_; }
  TDtmNmPledu& dataModule() { return *dm_; }

 private:
  void reconnect(const UnicodeString& protocol, const UnicodeString& server) {
    SDCOMConnection& connection = *window_->DCOMCnction();
    if (connection.Connected() && connection.Protocol == protocol) return;
    connection.Close();
    connection.Protocol = protocol;
    connection.Server = server;
    connection.Open();
  }

  std::filesystem::path dir_;
  std::string path_;
  double employee_ = 0;
  std::string contract_;
  TDtmNmPledu* dm_ = nullptr;
  TFrmNmPledu* window_ = nullptr;
  std::unique_ptr<ServeProcess> server_;
  int port_ = 0;
};

Environment* env = nullptr;

constexpr const char* kNoContract = "the contract was not found";
constexpr const char* kNotAnswered = "the bare server did not answer 200";
constexpr const char* kNot10k = "not 10,000 plans";
// Iterations of a case, and as many of its reference, in each of their turns when they run
// paired: enough that the first of a turn, which finds the caches holding the other side's
// work, counts little.
constexpr int kLookupStretch = 256;
constexpr int kRoundTripStretch = 32;
constexpr int kOpenStretch = 8;

// The look-up's statement prepared on SQLite, bound, stepped and read the plainest way.
class ReferenceLookup {
 public:
  ReferenceLookup() : db_(env->path()) {
    check(
        sqlite3_prepare_v3(db_.db, kContractLookup, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr),
        db_.db);
  }
  ~ReferenceLookup() { sqlite3_finalize(stmt_); }
  ReferenceLookup(const ReferenceLookup&) = delete;
  ReferenceLookup& operator=(const ReferenceLookup&) = delete;

  bool run() {
    sqlite3_reset(stmt_);
    sqlite3_bind_int(stmt_, 1, 1);
    sqlite3_bind_double(stmt_, 2, env->employee());
    sqlite3_bind_text(stmt_, 3, env->contract().c_str(), -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(stmt_) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(stmt_, 0));
      benchmark::DoNotOptimize(sqlite3_column_text(stmt_, 1));
      benchmark::DoNotOptimize(sqlite3_column_text(stmt_, 2));
      ++rows;
    }
    return rows == 1;
  }

 private:
  Database db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// The look-up's request posted with a bare libcurl handle to a bare libmicrohttpd server
// answering with the look-up's answer. Making it uses the embedded connection.
class ReferenceRoundTrip {
 public:
  ReferenceRoundTrip() : ReferenceRoundTrip(env->lookupMessages()) {}
  bool run() { return client_.get() == 200; }

 private:
  explicit ReferenceRoundTrip(std::pair<std::string, std::string> messages)
      : server_(std::move(messages.second)), client_(server_.port(), std::move(messages.first)) {}
  BareHttpServer server_;
  HealthClient client_;
};

// The 10,000 plans stepped through on SQLite, every column read.
class ReferenceOpen {
 public:
  ReferenceOpen() : db_(env->path()), plans_(db_.db, kBigCompanyPlans, {}) {}
  bool run() { return plans_.run() == 10000; }

 private:
  Database db_;
  SqliteLookup plans_;
};

void reference_lookup_sqlite(benchmark::State& state) {
  RunAlone<ReferenceLookup>(state, kNoContract);
}

void lookup_embedded(benchmark::State& state) {
  ReferenceLookup reference;
  env->useEmbedded();
  RunPaired(state, reference, kLookupStretch, kNoContract, [&] {
    if (!env->lookUpContract()) state.SkipWithError(kNoContract);
  });
}

void reference_http_round_trip(benchmark::State& state) {
  RunAlone<ReferenceRoundTrip>(state, kNotAnswered);
}

void lookup_http(benchmark::State& state) {
  ReferenceRoundTrip reference;
  env->useNetwork();
  RunPaired(state, reference, kRoundTripStretch, kNotAnswered, [&] {
    if (!env->lookUpContract()) state.SkipWithError(kNoContract);
  });
}

void health_http(benchmark::State& state) {
  env->useNetwork();
  HealthClient client(env->port());
  for (auto _ : state)
    if (client.get() != 200) state.SkipWithError("the server's health was not 200");
}

void reference_open_10k_sqlite(benchmark::State& state) { RunAlone<ReferenceOpen>(state, kNot10k); }

void open_10k_plans_embedded(benchmark::State& state) {
  ReferenceOpen reference;
  env->useEmbedded();
  SClientDataSet& plans = *env->dataModule().QrzUvAraru;
  plans.setCommandText(UnicodeString::fromUtf8(kBigCompanyPlans));
  RunPaired(state, reference, kOpenStretch, kNot10k, [&] {
    plans.Close();
    plans.Open();
    if (plans.RecordCount() != 10000) state.SkipWithError(kNot10k);
  });
  plans.Close();
}

BENCHMARK(reference_lookup_sqlite);
BENCHMARK(lookup_embedded);
BENCHMARK(reference_http_round_trip);
BENCHMARK(lookup_http);
BENCHMARK(health_http);
BENCHMARK(reference_open_10k_sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(open_10k_plans_embedded)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  SteadyArguments arguments(argc, argv);
  benchmark::Initialize(arguments.argc(), arguments.argv());
  if (benchmark::ReportUnrecognizedArguments(*arguments.argc(), arguments.argv())) return 1;
  Environment environment;
  env = &environment;
  Application->setTag(1);
  RatioTargets targets({{"lookup_embedded", "reference_lookup_sqlite", 1.5},
                        {"lookup_http", "reference_http_round_trip", 1.5},
                        {"open_10k_plans_embedded", "reference_open_10k_sqlite", 1.3}});
  benchmark::RunSpecifiedBenchmarks(&targets);
  targets.print(stdout);
  benchmark::Shutdown();
  return 0;
}
