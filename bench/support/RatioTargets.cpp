/*
 * Collects the times of benchmark runs while passing them on to the display reporter, then judges
 * each target's ratio against its bound. ReportRuns files every successful run under its case
 * name, as a repetition or as a median, and print() reads those figures back, so it belongs after
 * the benchmarks have run. A paired ratio takes precedence over the quotient of two separately run
 * cases. The argument list built at the end is what makes the library repeat and interleave the
 * cases.
 */
#include "bench/support/RatioTargets.h"

#include <algorithm>

#include "bench/support/PairedReference.h"

namespace {

// The library gives the time per iteration in the run's own unit, and the multiplier is that
// unit's count per second: 2.5 ms / 1000 = 0.0025 s.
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

// Sorts a copy, since the method is const. Runs of 3, 1, 2 give 2; runs of 4, 1, 2, 3 give (2 + 3)
// / 2 = 2.5.
double RatioTargets::Figure::value() const {
  if (median > 0) return median;
  if (runs.empty()) return 0;
  std::vector<double> sorted = runs;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Aggregates other than the median, such as the mean or the deviation, are dropped, so they never
// mix with the single runs.
void RatioTargets::Figure::add(const Run& run, double figure) {
  if (run.run_type != Run::RT_Aggregate)
    runs.push_back(figure);
  else if (run.aggregate_name == "median")
    median = figure;
}

RatioTargets::RatioTargets(std::vector<Target> targets)
    : targets_(std::move(targets)), display_(benchmark::CreateDefaultDisplayReporter()) {}

bool RatioTargets::ReportContext(const Context& context) {
  return display_->ReportContext(context);
}

void RatioTargets::ReportRuns(const std::vector<Run>& runs) {
  display_->ReportRuns(runs);
  for (const Run& run : runs) {
    // Skipped before times_ gains an entry, so a case that only failed reads as not measured.
    if (run.error_occurred) continue;
    // The function name leaves out suffixes such as "/iterations:20", so targets are named without
    // them, and variants of one function share an entry.
    Times& times = times_[run.run_name.function_name];
    times.seconds.add(run, Seconds(run));
    const auto counter = [&](const char* name, Figure& figure) {
      if (const auto it = run.counters.find(name); it != run.counters.end())
        figure.add(run, it->second.value);
    };
    counter(PairedReference::kRatio, times.pairedRatio);
    counter(PairedReference::kCaseSeconds, times.pairedCaseSeconds);
    counter(PairedReference::kReferenceSeconds, times.pairedReferenceSeconds);
  }
}

void RatioTargets::Finalize() { display_->Finalize(); }

void RatioTargets::print(std::FILE* out) const {
  const auto secondsOf = [this](const std::string& name) {
    const auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second.seconds.value();
  };
  const auto printRatio = [out](double value, double base, double ratio) {
    PrintTime(out, value);
    std::fprintf(out, " / ");
    PrintTime(out, base);
    std::fprintf(out, " = %.2f", ratio);
  };
  for (const Target& target : targets_) {
    const double value = secondsOf(target.name);
    const double base = secondsOf(target.reference);
    const auto it = times_.find(target.name);
    const bool paired = it != times_.end() && it->second.pairedRatio.value() > 0;
    // A paired case carries its own reference time, so it is judged even when the separate
    // reference did not run.
    if (!paired && (value <= 0 || base <= 0)) {
      std::fprintf(out, "target %s vs %s: not measured\n", target.name.c_str(),
                   target.reference.c_str());
      continue;
    }
    std::fprintf(out, "target %s vs %s", target.name.c_str(), target.reference.c_str());
    double ratio = 0;
    if (paired) {
      const Times& times = it->second;
      // This can differ from the quotient of the two times printed: pairs 2/1, 3/3 and 8/2 have
      // ratios 2, 1 and 4, median 2, while the median times give 3/2 = 1.5.
      ratio = times.pairedRatio.value();
      std::fprintf(out, " (paired, median of the repetitions' ratios): ");
      printRatio(times.pairedCaseSeconds.value(), times.pairedReferenceSeconds.value(), ratio);
    } else {
      ratio = value / base;
      std::fprintf(out, " (medians): ");
      printRatio(value, base, ratio);
    }
    // The unrounded ratio is compared, so 1.504 against a bound of 1.5 prints as 1.50 and is
    // missed.
    std::fprintf(out, " (<= %.1f) %s", target.maxRatio,
                 ratio <= target.maxRatio ? "met" : "MISSED");
    if (paired && value > 0 && base > 0) {
      std::fprintf(out, "; run apart, medians: ");
      printRatio(value, base, value / base);
    }
    std::fprintf(out, "\n");
  }
}

SteadyArguments::SteadyArguments(int argc, char** argv) {
  texts_.emplace_back(argc > 0 ? argv[0] : "benchmark");
  for (const char* setting : kSteadySettings) texts_.emplace_back(setting);
  for (int i = 1; i < argc; ++i) texts_.emplace_back(argv[i]);
  // Pointers are taken only once texts_ is complete, because growing the vector moves the strings.
  // The closing null is not part of count_.
  for (std::string& text : texts_) pointers_.push_back(text.data());
  count_ = static_cast<int>(texts_.size());
  pointers_.push_back(nullptr);
}
