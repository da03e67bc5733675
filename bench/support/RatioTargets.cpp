#include "bench/support/RatioTargets.h"

#include <algorithm>

namespace {

double Seconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// The shortest unit in which `seconds` reads as at least one.
void PrintTime(std::FILE* out, double seconds) {
  if (seconds >= 1e-3)
    std::fprintf(out, "%.2f ms", seconds * 1e3);
  else if (seconds >= 1e-6)
    std::fprintf(out, "%.1f us", seconds * 1e6);
  else
    std::fprintf(out, "%.1f ns", seconds * 1e9);
}

constexpr const char* kSteadySettings[] = {
    "--benchmark_repetitions=5",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_report_aggregates_only=true",
};

}  // namespace

double RatioTargets::Times::seconds() const {
  if (medianSeconds > 0) return medianSeconds;
  if (runSeconds.empty()) return 0;
  std::vector<double> sorted = runSeconds;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

RatioTargets::RatioTargets(std::vector<Target> targets)
    : targets_(std::move(targets)), display_(benchmark::CreateDefaultDisplayReporter()) {}

bool RatioTargets::ReportContext(const Context& context) {
  return display_->ReportContext(context);
}

void RatioTargets::ReportRuns(const std::vector<Run>& runs) {
  display_->ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    Times& times = times_[run.run_name.function_name];
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median") times.medianSeconds = Seconds(run);
    } else {
      times.runSeconds.push_back(Seconds(run));
    }
  }
}

void RatioTargets::Finalize() { display_->Finalize(); }

void RatioTargets::print(std::FILE* out) const {
  for (const Target& target : targets_) {
    auto value = times_.find(target.name);
    auto base = times_.find(target.reference);
    if (value == times_.end() || base == times_.end() || value->second.seconds() <= 0 ||
        base->second.seconds() <= 0) {
      std::fprintf(out, "target %s vs %s: not measured\n", target.name.c_str(),
                   target.reference.c_str());
      continue;
    }
    const double ratio = value->second.seconds() / base->second.seconds();
    std::fprintf(out, "target %s vs %s (medians): ", target.name.c_str(),
                 target.reference.c_str());
    PrintTime(out, value->second.seconds());
    std::fprintf(out, " / ");
    PrintTime(out, base->second.seconds());
    std::fprintf(out, " = %.2f (<= %.1f) %s\n", ratio, target.maxRatio,
                 ratio <= target.maxRatio ? "met" : "MISSED");
  }
}

SteadyArguments::SteadyArguments(int argc, char** argv) {
  texts_.emplace_back(argc > 0 ? argv[0] : "benchmark");
  for (const char* setting : kSteadySettings) texts_.emplace_back(setting);
  for (int i = 1; i < argc; ++i) texts_.emplace_back(argv[i]);
  for (std::string& text : texts_) pointers_.push_back(text.data());
  count_ = static_cast<int>(texts_.size());
  pointers_.push_back(nullptr);
}
