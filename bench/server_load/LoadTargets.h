#pragma once
// LoadTargets: the figures of every client count of one run, mixed load and bare
// /health apart, and the two targets measured on them: the look-ups per second at the
// highest count against those at the reference count (no collapse, at least 0.9 of
// them), the look-ups' p99 at the reference count against that of /health there (at most
// twice it), and the known clerks' sign-on p99 during a flood of strangers' sign-ons at
// the worst count (at most a second).
// Thread rule: one thread.

#include <cstdio>
#include <map>

#include "bench/server_load/LevelFigures.h"

class LoadTargets {
 public:
  static constexpr int kReferenceClients = 64;
  static constexpr int kHighestClients = 256;
  static constexpr double kMinThroughputRatio = 0.9;
  static constexpr double kMaxP99Ratio = 2.0;
  static constexpr double kMaxSignOnP99Micros = 1e6;

  void addLoad(int clients, const LevelFigures& figures) { load_[clients] = figures; }
  void addHealth(int clients, const LevelFigures& figures) { health_[clients] = figures; }
  void addFlood(int clients, const LevelFigures& figures) { flood_[clients] = figures; }

  // Writes one line per target to `out`; a target whose levels did not run says so.
  void print(std::FILE* out) const;
  // Whether any level counted an error.
  bool anyErrors() const;

 private:
  std::map<int, LevelFigures> load_;    // by client count
  std::map<int, LevelFigures> health_;  // by client count
  std::map<int, LevelFigures> flood_;   // by client count
};
