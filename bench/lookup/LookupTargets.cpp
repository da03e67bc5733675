/*
 * Collects the real time of each benchmark run as it is reported and afterwards judges a few cases
 * against their references. ReportRuns files times under the case name, in one map for plain runs
 * and another for means; print looks both up, so it has to come after the runs.
 */
#include "bench/lookup/LookupTargets.h"

#include <unistd.h>

#include <array>

namespace {

struct Target {
  const char* name;
  const char* reference;
  double bound;  // the case's time at most this many times the reference's
};

constexpr std::array<Target, 3> kTargets{{
    {"lookup_embedded", "reference_lookup_sqlite", 1.5},
    {"lookup_http", "reference_http_round_trip", 1.5},
    {"open_10k_plans_embedded", "reference_open_10k_sqlite", 1.3},
}};

// The adjusted time is in the run's own unit, so it goes through seconds: 2500 ns / 1e9 * 1e6 =
// 2.5.
double Micros(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
}

}  // namespace

LookupTargets::LookupTargets()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void LookupTargets::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const std::string& name = run.run_name.function_name;
    // Each repetition overwrites the last one here, which is why print looks for a mean first.
    if (run.run_type == Run::RT_Iteration)
      single_[name] = Micros(run);
    else if (run.aggregate_name == "mean")
      means_[name] = Micros(run);
  }
}

void LookupTargets::print(std::FILE* out) const {
  auto time = [this](const std::string& name) {
    if (auto it = means_.find(name); it != means_.end()) return it->second;
    if (auto it = single_.find(name); it != single_.end()) return it->second;
    return 0.0;
  };
  for (const Target& target : kTargets) {
    const double value = time(target.name);
    const double reference = time(target.reference);
    // Zero stands for a case with no time, and stopping here also keeps the division below from a
    // zero reference.
    if (value <= 0 || reference <= 0) {
      std::fprintf(out, "target %s vs %s: not measured\n", target.name, target.reference);
      continue;
    }
    const double ratio = value / reference;
    std::fprintf(out, "target %s vs %s (us): %.1f / %.1f = %.2f (<= %.1f) %s\n", target.name,
                 target.reference, value, reference, ratio, target.bound,
                 ratio <= target.bound ? "met" : "MISSED");
  }
}
