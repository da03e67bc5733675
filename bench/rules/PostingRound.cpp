/*
 * Releases a fleet of posters together, times them until the last report is in, and folds their
 * reports into one result. A failure does not raise: it comes back in the round's error text,
 * beside whatever totals were reached.
 */
#include "bench/rules/PostingRound.h"

#include <chrono>

#include "tests/data/PosterFleet.h"

namespace {

// The first failure among the reports: an error, or a poster that stopped short.
std::string FirstFailure(const std::vector<PosterReport>& reports, size_t plans) {
  for (size_t i = 0; i < reports.size(); ++i) {
    const PosterReport& report = reports[i];
    const std::string poster = "poster " + std::to_string(i + 1) + ": ";
    // A poster's own error wins over the count check, which also catches one that is done but
    // posted 19 of 20 plans.
    if (!report.error.empty()) return poster + report.error;
    if (!report.done || report.posted.size() != plans)
      return poster + "posted " + std::to_string(report.posted.size()) + " of " +
             std::to_string(plans) + " plans (exit status " + std::to_string(report.status) + ")";
  }
  return {};
}

}  // namespace

PostingRound PostPlans(const std::string& address, int company, int posters, int plans) {
  PosterFleet fleet(posters, address, company, plans);
  // Asked before the clock starts, to keep sign-on out of the time. A false answer does not stop
  // the round; it is reported further down.
  const bool ready = fleet.ready();
  const auto start = std::chrono::steady_clock::now();
  fleet.go();
  const std::vector<PosterReport> reports = fleet.wait();
  PostingRound round;
  round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  round.error = FirstFailure(reports, static_cast<size_t>(plans));
  // Used only when no report gave a more precise error.
  if (!ready && round.error.empty()) round.error = "a poster did not sign on";
  for (const PosterReport& report : reports) {
    round.plans += static_cast<int>(report.posted.size());
    for (const PosterReport::Posted& posted : report.posted) round.retries += posted.retries;
  }
  return round;
}
