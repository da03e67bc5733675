// SplitParameterText on texts of the classic limit, 32767 characters.
#include <benchmark/benchmark.h>

#include <string>

#include "module/entry/SepararParametros.h"

namespace {

constexpr size_t kLimit = 32767;

// Words, quoted groups and AND clauses, as hosts pass them, cut to the limit.
std::u16string mixedText() {
  std::u16string text;
  while (text.size() < kLimit) text += u"EMPRESA=12 \"centro de costo\" AND COD_EMPL > 10 x  ";
  text.resize(kLimit);
  return text;
}

void run(benchmark::State& state, const std::u16string& source) {
  size_t items = 0;
  for (auto _ : state) {
    UnicodeString text(source);
    TStringList list;
    SplitParameterText(text, list);
    items = static_cast<size_t>(list.Count());
    benchmark::DoNotOptimize(text);
  }
  state.counters["items"] = static_cast<double>(items);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size() * 2));
}

void BM_SplitMixed32767(benchmark::State& state) { run(state, mixedText()); }
void BM_SplitOneWord32767(benchmark::State& state) { run(state, std::u16string(kLimit, u'w')); }
void BM_SplitBlanks32767(benchmark::State& state) {
  std::u16string text;
  while (text.size() < kLimit) text += u"a ";
  text.resize(kLimit);
  run(state, text);
}

}  // namespace

BENCHMARK(BM_SplitMixed32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitOneWord32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitBlanks32767)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
