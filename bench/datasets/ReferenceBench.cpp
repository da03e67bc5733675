// The reference of each dataset case run on its own (PlainReferences.h), so that a dataset
// case's time also reads as a ratio to a run apart.

#include <benchmark/benchmark.h>

#include "bench/datasets/PlainReferences.h"
#include "bench/support/PairedReference.h"

namespace {

constexpr const char* kNotFound = "not found";

void reference_fill_100k(benchmark::State& state) { RunAlone<ReferenceFill>(state, ""); }
BENCHMARK(reference_fill_100k)->Unit(benchmark::kMillisecond);

void reference_walk_100k(benchmark::State& state) {
  RunAlone<ReferenceWalk<ReadValues>>(state, "");
}
BENCHMARK(reference_walk_100k)->Unit(benchmark::kMillisecond);

void reference_walk_100k_display_text(benchmark::State& state) {
  RunAlone<ReferenceWalk<ReadTexts>>(state, "");
}
BENCHMARK(reference_walk_100k_display_text)->Unit(benchmark::kMillisecond);

void reference_locate_100k(benchmark::State& state) { RunAlone<ReferenceLocate>(state, kNotFound); }
BENCHMARK(reference_locate_100k)->Unit(benchmark::kMicrosecond);

}  // namespace
