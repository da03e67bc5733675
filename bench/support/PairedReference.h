#pragma once
// PairedReference: a case's plain reference run inside the case's own repetition, in
// stretches that take turns with the case's, so that a change of the machine's speed within
// a run falls on both alike. The case's loop calls step() after each iteration; every
// `stretch` iterations it pauses the case's timing and runs the reference `stretch` times.
// Both sides' stretches are timed on one clock, and when the loop ends the repetition
// carries the two times per iteration and their ratio as counters (kCaseSeconds,
// kReferenceSeconds, kRatio), which RatioTargets reads. A repetition too short for one
// stretch of each carries none.
//
// RunAlone and RunPaired run a reference on its own and a case paired with one. A reference
// is a class with `bool run()`, one iteration of the plain way, false when its work failed.
// Thread rule: the thread that runs the case's loop.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

class PairedReference {
 public:
  static constexpr const char* kCaseSeconds = "paired_case_s";
  static constexpr const char* kReferenceSeconds = "paired_reference_s";
  static constexpr const char* kRatio = "paired_ratio";

  // `reference` runs one iteration of the plain way; it is borrowed for the loop's length.
  // Requires: stretch >= 1.
  PairedReference(benchmark::State& state, std::function<void()> reference, int stretch);
  PairedReference(const PairedReference&) = delete;
  PairedReference& operator=(const PairedReference&) = delete;
  ~PairedReference();

  void step();

 private:
  using Clock = std::chrono::steady_clock;

  benchmark::State& state_;
  std::function<void()> reference_;
  int stretch_;
  int pending_ = 0;  // iterations of the case since its stretch began
  Clock::time_point caseStart_ = Clock::now();
  Clock::duration caseTime_{};
  Clock::duration referenceTime_{};
  long long pairedIterations_ = 0;  // of each side
};

// Runs a `Reference` made for the loop on its own, as the case it stands for; `failure` is
// the error a failed iteration skips the run with.
template <typename Reference>
void RunAlone(benchmark::State& state, const char* failure) {
  Reference reference;
  for (auto _ : state)
    if (!reference.run()) state.SkipWithError(failure);
}

// Runs `body` as the case, with `reference` taking turns with it every `stretch` iterations.
template <typename Reference, typename Body>
void RunPaired(benchmark::State& state, Reference& reference, int stretch, const char* failure,
               Body&& body) {
  PairedReference paired(
      state,
      [&] {
        if (!reference.run()) state.SkipWithError(failure);
      },
      stretch);
  for (auto _ : state) {
    body();
    paired.step();
  }
}
