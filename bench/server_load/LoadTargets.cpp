#include "bench/server_load/LoadTargets.h"

namespace {

// One target line: the ratio, its bound and whether it holds.
void PrintRatio(std::FILE* out, const char* what, double value, double reference, bool atLeast,
                double bound) {
  // A level with no answered request leaves zero here, which cannot be a divisor.
  if (reference <= 0) {
    std::fprintf(out, "target %s: not measured\n", what);
    return;
  }
  const double ratio = value / reference;
  // With 8000 look-ups/s against 10000 the ratio is 0.80, below 0.9 and missed; a p99 of 300
  // against 200 is 1.50, within 2.0 and met.
  const bool met = atLeast ? ratio >= bound : ratio <= bound;
  std::fprintf(out, "target %s: %.0f / %.0f = %.2f (%s %.1f) %s\n", what, value, reference, ratio,
               atLeast ? ">=" : "<=", bound, met ? "met" : "MISSED");
}

}  // namespace

void LoadTargets::print(std::FILE* out) const {
  const auto high = load_.find(kHighestClients);
  const auto reference = load_.find(kReferenceClients);
  const auto health = health_.find(kReferenceClients);
  if (high != load_.end() && reference != load_.end())
    PrintRatio(out, "look-ups/s at 256 clients vs 64", high->second.lookups.perSecond,
               reference->second.lookups.perSecond, true, kMinThroughputRatio);
  else
    std::fprintf(out, "target look-ups/s at 256 clients vs 64: not measured\n");
  if (reference != load_.end() && health != health_.end())
    PrintRatio(out, "look-up p99 at 64 clients vs /health p99 (us)",
               reference->second.lookups.p99Micros, health->second.health.p99Micros, false,
               kMaxP99Ratio);
  else
    std::fprintf(out, "target look-up p99 at 64 clients vs /health p99: not measured\n");
  int worst = 0;
  double worstP99 = -1;
  for (const auto& [clients, figures] : flood_)
    if (figures.signOns.p99Micros > worstP99) {
      worst = clients;
      worstP99 = figures.signOns.p99Micros;
    }
  if (worstP99 < 0 || flood_.at(worst).signOns.requests == 0)
    std::fprintf(out, "target known clerks' sign-on p99 during a flood: not measured\n");
  else
    std::fprintf(out,
                 "target known clerks' sign-on p99 during a flood of 32 strangers, worst at %d "
                 "clients (us): %.0f (<= %.0f) %s\n",
                 worst, worstP99, kMaxSignOnP99Micros,
                 worstP99 <= kMaxSignOnP99Micros ? "met" : "MISSED");
}

bool LoadTargets::anyErrors() const {
  for (const auto* levels : {&load_, &health_, &flood_})
    for (const auto& [clients, figures] : *levels)
      if (figures.errors > 0) return true;
  return false;
}
