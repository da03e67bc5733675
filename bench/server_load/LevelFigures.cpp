#include "bench/server_load/LevelFigures.h"

namespace {

KindFigures Figures(RequestKind kind, const char* name, const LoadOutcome& outcome) {
  Latencies all;
  KindFigures figures;
  figures.name = name;
  for (const ClientTally& tally : outcome.tallies) {
    if (tally.kind != kind) continue;
    figures.requests += tally.requests;
    // The first in client order, which need not be the earliest in time.
    if (figures.firstError.empty()) figures.firstError = tally.firstError;
    figures.errors += tally.errors;
    all.merge(tally.latencies);
  }
  if (outcome.seconds > 0)
    figures.perSecond = static_cast<double>(figures.requests) / outcome.seconds;
  // Taken over the pooled durations, as percentiles of single clients cannot be averaged into
  // these.
  figures.p50Micros = all.percentile(0.50);
  figures.p99Micros = all.percentile(0.99);
  return figures;
}

}  // namespace

LevelFigures LevelFigures::of(const LoadOutcome& outcome) {
  LevelFigures level;
  level.lookups = Figures(RequestKind::Lookup, "look-ups", outcome);
  level.posts = Figures(RequestKind::Post, "posts", outcome);
  level.health = Figures(RequestKind::Health, "/health", outcome);
  level.signOns = Figures(RequestKind::SignOn, "sign-ons", outcome);
  level.strangers = Figures(RequestKind::Stranger, "strangers", outcome);
  level.errors = level.lookups.errors + level.posts.errors + level.health.errors +
                 level.signOns.errors + level.strangers.errors;
  return level;
}
