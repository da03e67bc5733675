/*
 * Turns the times of a benchmark session into ratios checked against bounds. ReportRuns hands each
 * batch to the display reporter, then files the times, in seconds, under the case's function name.
 * print looks up each target and its reference there, so it belongs after the benchmarks have run.
 */
#include "bench/datasets/DatasetTargets.h"

namespace {

double Seconds(const benchmark::BenchmarkReporter::Run& run) {
  // The adjusted time is per iteration in the run's own unit and the multiplier is units per
  // second: 5 ms gives 5 / 1000 = 0.005, so cases in different units compare.
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// The shortest unit in which `seconds` reads as at least one.
void PrintTime(std::FILE* out, double seconds) {
  if (seconds >= 1e-3)
    std::fprintf(out, "%.2f ms", seconds * 1e3);
  else
    std::fprintf(out, "%.1f us", seconds * 1e6);
}

}  // namespace

DatasetTargets::DatasetTargets(std::vector<Target> targets)
    : targets_(std::move(targets)), display_(benchmark::CreateDefaultDisplayReporter()) {}

bool DatasetTargets::ReportContext(const Context& context) {
  return display_->ReportContext(context);
}

void DatasetTargets::ReportRuns(const std::vector<Run>& runs) {
  display_->ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // The function name carries no repetition suffix, so repetitions and their aggregates share
    // one entry.
    Times& times = times_[run.run_name.function_name];
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "mean") {
        times.meanSeconds = Seconds(run);
        times.hasMean = true;
      }
    } else {
      times.sumSeconds += Seconds(run);
      ++times.runs;
    }
  }
}

void DatasetTargets::Finalize() { display_->Finalize(); }

void DatasetTargets::print(std::FILE* out) const {
  for (const Target& target : targets_) {
    const std::string reference = std::string("reference_") + target.name;
    auto value = times_.find(target.name);
    auto base = times_.find(reference);
    if (value == times_.end() || base == times_.end() || base->second.seconds() <= 0) {
      std::fprintf(out, "target %s vs %s: not measured\n", target.name, reference.c_str());
      continue;
    }
    const double ratio = value->second.seconds() / base->second.seconds();
    std::fprintf(out, "target %s vs %s: ", target.name, reference.c_str());
    PrintTime(out, value->second.seconds());
    std::fprintf(out, " / ");
    PrintTime(out, base->second.seconds());
    // The unrounded ratio decides: 2.004 against a bound of 2.0 prints as 2.00 and MISSED.
    std::fprintf(out, " = %.2f (<= %.1f) %s\n", ratio, target.maxRatio,
                 ratio <= target.maxRatio ? "met" : "MISSED");
  }
}
