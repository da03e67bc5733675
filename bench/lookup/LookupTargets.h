#pragma once
// LookupTargets: the console reporter of bench_lookup, which also keeps each case's real
// time (the mean of the repetitions when there are several) and, once the cases have run,
// prints each target: a case's time against its reference_* case's, the ratio, its bound
// and whether it holds.
// Thread rule: one thread (the benchmark library reports on the thread that runs main).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class LookupTargets : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  LookupTargets();
  void ReportRuns(const std::vector<Run>& runs) override;

  // Writes one line per target to `out`; a target whose cases did not both run says so.
  void print(std::FILE* out) const;

 private:
  std::map<std::string, double> means_;   // microseconds, by case name
  std::map<std::string, double> single_;  // microseconds, by case name, without repetitions
};
