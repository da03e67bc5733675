#pragma once
// RatioTargets: the targets of a benchmark executable, each a bound on a case's time over
// that of its plain reference run in the same executable, and the reporter that collects
// the times. It shows every run through the usual display reporter and keeps each case's
// median time (the median aggregate of its repetitions, or else the median of its runs).
// A case that runs its reference beside it (PairedReference) is held to the median of its
// repetitions' paired ratios; the ratio of the two cases' own medians is shown beside it.
//
// SteadyArguments: the command line with the settings these ratios are read with put
// first, so that the caller's own flags still win: five repetitions of every case, run
// in random interleaved order so that a drift of the machine's speed falls on a case and
// its reference alike, and their aggregates only.
// Thread rule: the thread that runs the benchmarks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioTargets : public benchmark::BenchmarkReporter {
 public:
  struct Target {
    std::string name;       // the case
    std::string reference;  // the case it is measured against
    double maxRatio;
  };

  explicit RatioTargets(std::vector<Target> targets);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // Writes one line per target to `out`; a target whose case or reference did not run
  // (filtered out, or skipped with an error) says so.
  void print(std::FILE* out) const;

 private:
  // One figure of a case: the median aggregate of its repetitions when there is one, else
  // the median of its runs; 0 when neither was reported.
  struct Figure {
    double median = 0;
    std::vector<double> runs;
    double value() const;
    void add(const Run& run, double figure);
  };
  struct Times {
    Figure seconds;
    Figure pairedRatio, pairedCaseSeconds, pairedReferenceSeconds;
  };

  std::vector<Target> targets_;
  // The library's one display reporter, which the library keeps: every RatioTargets shares
  // it.
  benchmark::BenchmarkReporter* display_;
  std::map<std::string, Times> times_;  // by case name
};

class SteadyArguments {
 public:
  SteadyArguments(int argc, char** argv);
  SteadyArguments(const SteadyArguments&) = delete;
  SteadyArguments& operator=(const SteadyArguments&) = delete;

  // For benchmark::Initialize; valid while this object is.
  int* argc() noexcept { return &count_; }
  char** argv() noexcept { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
  int count_ = 0;
};
