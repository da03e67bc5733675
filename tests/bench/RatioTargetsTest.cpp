#include "bench/support/RatioTargets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/PairedReference.h"

namespace {

using BenchmarkRun = benchmark::BenchmarkReporter::Run;

// A run of `name` taking `seconds` an iteration: the median aggregate of its repetitions,
// or one repetition when `aggregate` is false.
BenchmarkRun TimedRun(const std::string& name, double seconds, bool aggregate = true,
                      std::map<std::string, double> counters = {}) {
  BenchmarkRun run;
  run.run_name.function_name = name;
  run.run_type = aggregate ? BenchmarkRun::RT_Aggregate : BenchmarkRun::RT_Iteration;
  run.aggregate_name = aggregate ? "median" : "";
  run.time_unit = benchmark::kSecond;
  run.iterations = 1;
  run.real_accumulated_time = seconds;
  run.cpu_accumulated_time = seconds;
  for (const auto& [counter, value] : counters) run.counters[counter] = benchmark::Counter(value);
  return run;
}

BenchmarkRun PairedRun(const std::string& name, double seconds, double caseSeconds,
                       double referenceSeconds, double ratio) {
  return TimedRun(name, seconds, true,
                  {{PairedReference::kCaseSeconds, caseSeconds},
                   {PairedReference::kReferenceSeconds, referenceSeconds},
                   {PairedReference::kRatio, ratio}});
}

BenchmarkRun FailedRun(const std::string& name) {
  BenchmarkRun run = TimedRun(name, 1e-6);
  run.error_occurred = true;
  return run;
}

struct Case {
  const char* label;
  std::vector<BenchmarkRun> runs;
  const char* line;  // what print() writes for the target "case" against "ref", at most 1.5
};

std::string Printed(const RatioTargets& targets) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  targets.print(file.get());
  std::rewind(file.get());
  std::string text;
  for (int c; (c = std::fgetc(file.get())) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

TEST(RatioTargetsTest, ATargetIsHeldToItsPairedRatioWhenItHasOne) {
  const std::vector<Case> cases = {
      {"the paired ratio decides, the runs apart are shown",
       {PairedRun("case", 5e-6, 5e-6, 3.6e-6, 1.4), TimedRun("ref", 2e-6)},
       "target case vs ref (paired, median of the repetitions' ratios): 5.0 us / 3.6 us = 1.40 "
       "(<= 1.5) met; run apart, medians: 5.0 us / 2.0 us = 2.50\n"},
      {"a paired ratio over the bound misses though the runs apart meet it",
       {PairedRun("case", 5e-6, 5e-6, 3.1e-6, 1.6), TimedRun("ref", 4e-6)},
       "target case vs ref (paired, median of the repetitions' ratios): 5.0 us / 3.1 us = 1.60 "
       "(<= 1.5) MISSED; run apart, medians: 5.0 us / 4.0 us = 1.25\n"},
      {"paired with its reference filtered out",
       {PairedRun("case", 2e-3, 2e-3, 1.6e-3, 1.25)},
       "target case vs ref (paired, median of the repetitions' ratios): 2.00 ms / 1.60 ms = 1.25 "
       "(<= 1.5) met\n"},
      {"without pairing, the ratio of the medians",
       {TimedRun("case", 3e-3), TimedRun("ref", 2.5e-3)},
       "target case vs ref (medians): 3.00 ms / 2.50 ms = 1.20 (<= 1.5) met\n"},
      {"repetitions without aggregates: the median of the runs",
       {TimedRun("case", 1e-6, false), TimedRun("case", 9e-6, false), TimedRun("case", 4e-6, false),
        TimedRun("ref", 2e-6, false)},
       "target case vs ref (medians): 4.0 us / 2.0 us = 2.00 (<= 1.5) MISSED\n"},
      {"a case that did not run", {TimedRun("ref", 1e-6)}, "target case vs ref: not measured\n"},
      {"a failed run is left out",
       {FailedRun("case"), TimedRun("ref", 1e-6)},
       "target case vs ref: not measured\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RatioTargets targets({{"case", "ref", 1.5}});
    targets.ReportRuns(c.runs);
    EXPECT_EQ(Printed(targets), c.line);
  }
}

}  // namespace
