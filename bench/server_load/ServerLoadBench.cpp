// Many workstations against one `serve` process on loopback (a fresh demo SQLite
// database, 16 worker threads, LoadServer), each client on a thread and a connection of its own.
// lookups_and_posts/N runs N clients for YANUVA_LOAD_SECONDS (default 5) seconds: a
// quarter of them post plans (counter read, counter write, plan insert, numbering again
// when another took the number), each pausing kPostPause on average between posts (at
// random, so that they do not all post at once; the pause is not timed), far quicker
// than a clerk who types a plan in, and the rest make the plan grid's third-party look-up,
// all through the real HTTP client on one session of the demo user. Its counters give
// the look-ups and the posts per second apart, the look-ups' p50 and p99 in microseconds
// and the errors, which must be 0. reference_health/N makes bare GET /health round trips
// from N plain libcurl clients on the same server for the same time. After the cases the
// two targets are printed: look-ups/s at 256 clients against 64, and the look-ups' p99 at
// 64 clients against that of /health at 64.
// lookups_during_signon_flood/N runs the same N clients while a stranger floods sign-on
// from kStrangers loopback addresses of its own, each try under a new name, and
// kKnownClerks known clerks, each signed on once before, sign on again and again with the
// device tokens their last sign-on gave (pausing kSignOnPause on average between sign-ons); its
// counters add the clerks' sign-on p99 and the strangers' tries per second, and a third target is
// printed: the clerks' sign-on p99 at the worst client count, at most a second. Each case runs
// once: its figures are the counters, its time the level's length.

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/rules/HealthClient.h"
#include "bench/server_load/ClientLoad.h"
#include "bench/server_load/LevelFigures.h"
#include "bench/server_load/LoadServer.h"
#include "bench/server_load/LoadSettings.h"
#include "bench/server_load/LoadTargets.h"
#include "bench/server_load/LookupClient.h"
#include "bench/server_load/OpenFileLimit.h"
#include "bench/server_load/PlanPostClient.h"
#include "bench/server_load/SignOnClient.h"
#include "bench/server_load/StrangerClient.h"
#include "platform/remote/http/HttpAppServer.h"

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;

namespace {

// A posting workstation's mean pause before each post: a clerk needs seconds to type a plan.
constexpr std::chrono::milliseconds kPostPause{1000};

constexpr int kCompany = 1;
constexpr int kStrangers = 32;
constexpr int kKnownClerks = 4;
constexpr std::chrono::milliseconds kSignOnPause{1000};
constexpr int kPostingShare = 4;  // one client in four posts

// What the cases share: the server and a session on it, made on first need.
class Environment {
 public:
  explicit Environment(LoadSettings settings) : settings_(settings) {}

  const LoadSettings& settings() const { return settings_; }
  LoadTargets& targets() { return targets_; }

  const std::string& address() {
    start();
    return address_;
  }
  int port() {
    start();
    return server_->port();
  }
  const std::string& token() {
    start();
    return token_;
  }

 private:
  void start() {
    if (server_) return;
    server_ = std::make_unique<LoadServer>();
    address_ = server_->address();
    HttpClientOptions options;
    options.server = address_;
    HttpAppServer signOn(options);
    token_ = signOn.signOn(SignOnRequest{"YANUVA", "DEMO", "demo"}).token;
  }

  LoadSettings settings_;
  LoadTargets targets_;
  std::unique_ptr<LoadServer> server_;
  std::string address_;
  std::string token_;
};

Environment* env = nullptr;

// Runs the load and reports it; false, with the case skipped, when it could not run.
// `name` names the case in a report of errors.
bool Run(benchmark::State& state, const char* name, ClientLoad& load, LevelFigures& figures) {
  try {
    LoadOutcome outcome = load.run(env->settings().perLevel);
    state.SetIterationTime(outcome.seconds);
    figures = LevelFigures::of(outcome);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return false;
  }
  state.counters["errors"] = static_cast<double>(figures.errors);
  for (const KindFigures* kind :
       {&figures.lookups, &figures.posts, &figures.health, &figures.signOns, &figures.strangers})
    if (kind->errors > 0)
      std::fprintf(stderr, "%s/%lld: %lld errors of %s, the first: %s\n", name,
                   static_cast<long long>(state.range(0)), static_cast<long long>(kind->errors),
                   kind->name, kind->firstError.c_str());
  return true;
}

// The look-up and posting clients of a level of `clients`.
void AddClerks(ClientLoad& load, int clients) {
  const std::string address = env->address();
  const std::string token = env->token();
  for (int i = 0; i < clients; ++i) {
    if (i % kPostingShare == kPostingShare - 1) {
      load.add(
          RequestKind::Post,
          [address, token, i] {
            auto client = std::make_shared<PlanPostClient>(address, token, kCompany, i + 1);
            return [client] { client->post(); };
          },
          kPostPause);
    } else {
      load.add(RequestKind::Lookup, [address, token] {
        auto client = std::make_shared<LookupClient>(address, token, kCompany);
        return [client] { client->lookUp(); };
      });
    }
  }
}

// The look-ups' and posts' counters of a level.
void Report(benchmark::State& state, const LevelFigures& figures) {
  state.counters["lookups_per_s"] = figures.lookups.perSecond;
  state.counters["posts_per_s"] = figures.posts.perSecond;
  state.counters["lookup_p50_us"] = figures.lookups.p50Micros;
  state.counters["lookup_p99_us"] = figures.lookups.p99Micros;
}

void lookups_and_posts(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ClientLoad load;
    try {
      AddClerks(load, clients);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    LevelFigures figures;
    if (!Run(state, "lookups_and_posts", load, figures)) return;
    Report(state, figures);
    env->targets().addLoad(clients, figures);
  }
}

void lookups_during_signon_flood(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ClientLoad load;
    try {
      AddClerks(load, clients);
      const std::string address = env->address();
      const int port = env->port();
      for (int i = 0; i < kStrangers; ++i)
        load.add(RequestKind::Stranger, [port, i] {
          auto client = std::make_shared<StrangerClient>(port, "127.0.9." + std::to_string(i + 1));
          return [client] { client->tryName(); };
        });
      for (int i = 0; i < kKnownClerks; ++i) {
        // Each workstation signed on before the flood, so it holds its device token.
        HttpClientOptions options;
        options.server = address;
        HttpAppServer before(options);
        const SessionInfo session = before.signOn(SignOnRequest{"YANUVA", "DEMO", "demo"});
        before.signOff(session.token);
        load.add(
            RequestKind::SignOn,
            [address, deviceToken = session.deviceToken] {
              auto client = std::make_shared<SignOnClient>(address, deviceToken);
              return [client] { client->signOn(); };
            },
            kSignOnPause);
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    LevelFigures figures;
    if (!Run(state, "lookups_during_signon_flood", load, figures)) return;
    Report(state, figures);
    state.counters["signon_p99_us"] = figures.signOns.p99Micros;
    state.counters["signons_per_s"] = figures.signOns.perSecond;
    state.counters["stranger_tries_per_s"] = figures.strangers.perSecond;
    env->targets().addFlood(clients, figures);
  }
}

void reference_health(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ClientLoad load;
    try {
      const int port = env->port();
      for (int i = 0; i < clients; ++i)
        load.add(RequestKind::Health, [port] {
          auto client = std::make_shared<HealthClient>(port);
          return [client] {
            const long status = client->get();
            if (status != 200)
              throw std::runtime_error("GET /health answered " + std::to_string(status));
          };
        });
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    LevelFigures figures;
    if (!Run(state, "reference_health", load, figures)) return;
    state.counters["requests_per_s"] = figures.health.perSecond;
    state.counters["p50_us"] = figures.health.p50Micros;
    state.counters["p99_us"] = figures.health.p99Micros;
    env->targets().addHealth(clients, figures);
  }
}

void Levels(benchmark::internal::Benchmark* cases) {
  cases->Arg(1)->Arg(8)->Arg(64)->Arg(256);
  cases->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

BENCHMARK(lookups_and_posts)->Apply(Levels);
BENCHMARK(reference_health)->Apply(Levels);
BENCHMARK(lookups_during_signon_flood)->Apply(Levels);

}  // namespace

int main(int argc, char** argv) {
  // A connection the server closed must not end the benchmark through SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bool errors = false;
  try {
    const long files = RaiseOpenFileLimit();
    Environment environment(LoadSettings::fromEnvironment());
    env = &environment;
    std::fprintf(stderr, "bench_server_load: %lld s a level, open-file limit %ld\n",
                 static_cast<long long>(environment.settings().perLevel.count()), files);
    benchmark::RunSpecifiedBenchmarks();
    environment.targets().print(stdout);
    errors = environment.targets().anyErrors();
    env = nullptr;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_server_load: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  return errors ? 1 : 0;
}
