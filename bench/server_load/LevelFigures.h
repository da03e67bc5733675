#pragma once
// LevelFigures: what one client count of a load run came to, by kind of request: the
// answered requests per second, the median and 99th-percentile latency, the errors and
// the first error's text.
// Thread rule: a value type.

#include <cstdint>
#include <string>

#include "bench/server_load/ClientLoad.h"

struct KindFigures {
  const char* name = "";  // "look-ups", "posts", "/health", "sign-ons", "strangers"
  int64_t requests = 0;
  double perSecond = 0;
  double p50Micros = 0;
  double p99Micros = 0;
  int64_t errors = 0;
  std::string firstError;  // empty when none
};

struct LevelFigures {
  KindFigures lookups;
  KindFigures posts;
  KindFigures health;
  KindFigures signOns;    // of known clerks, with their device tokens
  KindFigures strangers;  // sign-ons of names nobody has, refused as they should be
  int64_t errors = 0;     // of every kind

  // Sums the tallies of `outcome` by kind, rates over its seconds.
  static LevelFigures of(const LoadOutcome& outcome);
};
