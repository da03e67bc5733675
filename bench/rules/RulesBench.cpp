// The costs of the plan rules on the application server, each case beside the plainest
// way of doing the same work, in the same run. grid25_embedded recalculates the 25 visible
// rows of the plan grid other than the current record through the data module on the
// embedded server: four look-ups a row (contract, family member, third party, concept),
// 100 requests, counted in setup; reference_grid25_direct runs the same 100 statements
// with the values the rows give as prepared SQLite statements on the same file.
// grid25_http is the same recalculation against a `serve` process on loopback, and
// reference_roundtrips_100 makes 100 GET /health round trips to that process on one
// kept-alive libcurl handle. post_plans_sqlite/N and post_plans_postgresql/N start N
// plan_poster workstations that post 20 plans each for one company at once; the time runs
// from the start signal to the last report (sign-on excluded), the counters give the plans
// stored per second and the numbering retries per plan, and any error a workstation meets
// fails the case. The PostgreSQL cases need YANUVA_TEST_PG_URL and are skipped without it.

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/rules/DirectGrid.h"
#include "bench/rules/HealthClient.h"
#include "bench/rules/PlanGrid.h"
#include "bench/rules/PostingRound.h"
#include "bench/rules/PostingServer.h"

namespace {

constexpr int kLookups = PlanGrid::kRows * DirectGrid::kLookupsPerRow;
constexpr const char* kGridProviders[] = {"DtsPNmContr", "DtsPBifamil", "DtsPGnterce",
                                          "DtsPNmConce2"};
constexpr int kPostingCompany = 7;
constexpr int kPlansPerPoster = 20;
constexpr int kPostingRounds = 2;

// What the cases share, made on first need and gone before the program ends.
class Environment {
 public:
  PlanGrid& grid() {
    if (!grid_) grid_ = std::make_unique<PlanGrid>();
    return *grid_;
  }

  PostingServer& postingServer(const std::string& backend) {
    std::unique_ptr<PostingServer>& server = posting_[backend];
    if (!server) {
      const char* url = std::getenv("YANUVA_TEST_PG_URL");
      if (backend == "postgresql" && (!url || !*url))
        throw std::runtime_error(
            "YANUVA_TEST_PG_URL is not set: start a cluster with scripts/pg-cluster.sh and "
            "export the URL it prints to run the PostgreSQL cases");
      server = std::make_unique<PostingServer>(backend);
    }
    return *server;
  }

 private:
  std::unique_ptr<PlanGrid> grid_;
  std::map<std::string, std::unique_ptr<PostingServer>> posting_;
};

Environment* env = nullptr;

// Runs a case's setup; false, with the case skipped with its message, when it raised.
bool Prepared(benchmark::State& state, const std::function<void()>& setup) {
  try {
    setup();
    return true;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return false;
  }
}

// Raises unless one recalculation costs 100 requests, 25 for each look-up.
void CheckRecalculationCost(const RequestCounts& tally) {
  bool right = tally.total() == kLookups;
  std::string byProvider;
  for (const char* provider : kGridProviders) {
    right = right && tally.readsOf(provider) == PlanGrid::kRows;
    byProvider += std::string(" ") + provider + "=" + std::to_string(tally.readsOf(provider));
  }
  if (!right)
    throw std::runtime_error("one recalculation of the grid made " + std::to_string(tally.total()) +
                             " requests instead of " + std::to_string(kLookups) + ":" + byProvider);
}

// Puts the grid on a transport, checks there what one recalculation costs and times it.
void RecalculateGrid(benchmark::State& state, void (PlanGrid::*use)()) {
  if (!Prepared(state, [&] {
        (env->grid().*use)();
        CheckRecalculationCost(env->grid().requestsPerRecalculation());
      }))
    return;
  for (auto _ : state) env->grid().recalculate();
  state.SetItemsProcessed(state.iterations() * kLookups);
}

void grid25_embedded(benchmark::State& state) { RecalculateGrid(state, &PlanGrid::useEmbedded); }

void reference_grid25_direct(benchmark::State& state) {
  std::vector<GridRow> rows;
  std::unique_ptr<DirectGrid> direct;
  if (!Prepared(state, [&] {
        PlanGrid& grid = env->grid();
        grid.useEmbedded();
        rows = grid.rows();
        direct = std::make_unique<DirectGrid>(grid.databasePath(),
                                              grid.dataModule().QryNmContr->CommandText().toUtf8());
        if (direct->run(rows) == 0) throw std::runtime_error("the look-ups found no row");
      }))
    return;
  for (auto _ : state) benchmark::DoNotOptimize(direct->run(rows));
  state.SetItemsProcessed(state.iterations() * kLookups);
}

void grid25_http(benchmark::State& state) { RecalculateGrid(state, &PlanGrid::useNetwork); }

void reference_roundtrips_100(benchmark::State& state) {
  std::unique_ptr<HealthClient> client;
  if (!Prepared(state, [&] {
        env->grid().useNetwork();
        client = std::make_unique<HealthClient>(env->grid().port());
        if (client->get() != 200 || client->get() != 200)
          throw std::runtime_error("GET /health did not answer 200");
        if (client->newConnections() != 0)
          throw std::runtime_error("GET /health did not keep its connection alive");
      }))
    return;
  for (auto _ : state) {
    int answered = 0;
    for (int i = 0; i < kLookups; ++i) answered += client->get() == 200;
    if (answered != kLookups) {
      state.SkipWithError("GET /health stopped answering 200");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}

void PostPlansOn(benchmark::State& state, const std::string& backend) {
  PostingServer* server = nullptr;
  if (!Prepared(state, [&] { server = &env->postingServer(backend); })) return;
  const int posters = static_cast<int>(state.range(0));
  double seconds = 0;
  int plans = 0;
  int retries = 0;
  for (auto _ : state) {
    const PostingRound round =
        PostPlans(server->address(), kPostingCompany, posters, kPlansPerPoster);
    if (!round.error.empty()) {
      state.SkipWithError(round.error.c_str());
      break;
    }
    state.SetIterationTime(round.seconds);
    seconds += round.seconds;
    plans += round.plans;
    retries += round.retries;
  }
  if (plans == 0) return;
  state.counters["plans_per_second"] = plans / seconds;
  state.counters["retries_per_plan"] = static_cast<double>(retries) / plans;
}

void post_plans_sqlite(benchmark::State& state) { PostPlansOn(state, "sqlite"); }
void post_plans_postgresql(benchmark::State& state) { PostPlansOn(state, "postgresql"); }

BENCHMARK(grid25_embedded)->Unit(benchmark::kMicrosecond);
BENCHMARK(reference_grid25_direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(grid25_http)->Unit(benchmark::kMicrosecond);
BENCHMARK(reference_roundtrips_100)->Unit(benchmark::kMicrosecond);
// 1, 4 and 16 workstations, timed by hand over a few rounds.
void PostingCases(benchmark::internal::Benchmark* cases) {
  cases->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Iterations(kPostingRounds);
  cases->Unit(benchmark::kMillisecond);
}

BENCHMARK(post_plans_sqlite)->Apply(PostingCases);
BENCHMARK(post_plans_postgresql)->Apply(PostingCases);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A workstation that ended early must not end the benchmark through its closed pipe.
  std::signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    Environment environment;
    env = &environment;
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_rules: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
