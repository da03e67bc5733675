// The reference of each dataset case: the same work on the plan packet's rows done the
// plainest way (PlainPlanRows.h), so that a dataset case's time reads as a ratio.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/datasets/PlainPlanRows.h"
#include "bench/datasets/PlanPacket.h"

namespace {

// Each column read as a value of its own type, texts as a view of their bytes.
struct ReadValues {
  void text(const std::string& s) { benchmark::DoNotOptimize(std::string_view(s)); }
  void whole(int64_t i) { benchmark::DoNotOptimize(i); }
  void real(double d) { benchmark::DoNotOptimize(d); }
  void date(double d) { benchmark::DoNotOptimize(d); }
};

// Each column as the text a grid shows.
struct ReadTexts {
  void text(const std::string& s) { benchmark::DoNotOptimize(std::string(s)); }
  void whole(int64_t i) { benchmark::DoNotOptimize(PlainText(i)); }
  void real(double d) { benchmark::DoNotOptimize(PlainText(d)); }
  void date(double d) { benchmark::DoNotOptimize(PlainDateText(d)); }
};

template <typename Visitor>
void Walk(benchmark::State& state) {
  const std::vector<PlainPlanRow> rows = PlainPlanRows(PlanPacket());
  Visitor visitor;
  for (auto _ : state)
    for (const PlainPlanRow& row : rows) VisitColumns(row, visitor);
}

void reference_fill_100k(benchmark::State& state) {
  const DataPacket& packet = PlanPacket();
  for (auto _ : state) benchmark::DoNotOptimize(PlainPlanRows(packet));
}
BENCHMARK(reference_fill_100k)->Unit(benchmark::kMillisecond);

void reference_walk_100k(benchmark::State& state) { Walk<ReadValues>(state); }
BENCHMARK(reference_walk_100k)->Unit(benchmark::kMillisecond);

void reference_walk_100k_display_text(benchmark::State& state) { Walk<ReadTexts>(state); }
BENCHMARK(reference_walk_100k_display_text)->Unit(benchmark::kMillisecond);

void reference_locate_100k(benchmark::State& state) {
  const std::vector<PlainPlanRow> rows = PlainPlanRows(PlanPacket());
  const char* keys[] = {"ct-19998", "CT-19999"};  // the last rows
  int i = 0;
  for (auto _ : state)
    if (PlainLocate(rows, keys[i++ & 1]) < 0) state.SkipWithError("not found");
}
BENCHMARK(reference_locate_100k)->Unit(benchmark::kMicrosecond);

}  // namespace
