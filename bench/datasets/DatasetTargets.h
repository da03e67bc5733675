#pragma once
// DatasetTargets: the dataset cases' targets, each a bound on a case's time over that of
// its plain reference (reference_<case>), and the reporter that collects the times: it
// shows every run through the usual display reporter and keeps each case's mean time
// (the mean of its repetitions, or its one run).
// Thread rule: the thread that runs the benchmarks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DatasetTargets : public benchmark::BenchmarkReporter {
 public:
  struct Target {
    const char* name;  // the case; its reference is "reference_" + name
    double maxRatio;
  };

  explicit DatasetTargets(std::vector<Target> targets);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // Writes one line per target to `out`; a target whose case or reference did not run
  // (filtered out, or skipped with an error) says so.
  void print(std::FILE* out) const;

 private:
  struct Times {
    double meanSeconds = 0;  // of the "mean" aggregate, when there is one
    double sumSeconds = 0;   // of the single runs
    int runs = 0;
    bool hasMean = false;
    double seconds() const { return hasMean ? meanSeconds : runs > 0 ? sumSeconds / runs : 0; }
  };

  std::vector<Target> targets_;
  std::unique_ptr<benchmark::BenchmarkReporter> display_;
  std::map<std::string, Times> times_;  // by case name
};
