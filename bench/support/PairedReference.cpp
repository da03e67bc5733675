/*
 * Adds up a case's time and its reference's time in alternating stretches. The constructor starts
 * the first case stretch, step() closes it, runs the reference and starts the next, and the
 * destructor publishes the averages.
 */
#include "bench/support/PairedReference.h"

#include <utility>

PairedReference::PairedReference(benchmark::State& state, std::function<void()> reference,
                                 int stretch)
    : state_(state), reference_(std::move(reference)), stretch_(stretch) {}

void PairedReference::step() {
  // With a stretch of 3, two calls return here and the third runs the reference three times.
  if (++pending_ < stretch_) return;
  caseTime_ += Clock::now() - caseStart_;
  state_.PauseTiming();
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < stretch_; ++i) reference_();
  referenceTime_ += Clock::now() - start;
  pairedIterations_ += stretch_;
  pending_ = 0;
  state_.ResumeTiming();
  caseStart_ = Clock::now();
}

PairedReference::~PairedReference() {
  // Without one full pair there is no divisor. A trailing partial stretch is in neither total.
  if (pairedIterations_ == 0) return;
  const auto perIteration = [this](Clock::duration total) {
    return std::chrono::duration<double>(total).count() / static_cast<double>(pairedIterations_);
  };
  const double caseSeconds = perIteration(caseTime_);
  const double referenceSeconds = perIteration(referenceTime_);
  state_.counters[kCaseSeconds] = caseSeconds;
  state_.counters[kReferenceSeconds] = referenceSeconds;
  state_.counters[kRatio] = referenceSeconds > 0 ? caseSeconds / referenceSeconds : 0;
}
