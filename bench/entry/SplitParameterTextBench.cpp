// SplitParameterText on texts of the classic limit, 32767 characters, each beside
// reference_<case>: the same text cut at blanks and double quotes into standard strings, the
// plainest way, without the host's rules for trimming and AND clauses.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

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

// Items separated by blanks; a double quote groups up to the next one.
std::vector<std::u16string> plainSplit(std::u16string_view text) {
  std::vector<std::u16string> items;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u' ') {
      ++i;
      continue;
    }
    const bool quoted = text[i] == u'"';
    const size_t start = quoted ? i + 1 : i;
    size_t end = text.find(quoted ? u'"' : u' ', start);
    if (end == std::u16string_view::npos) end = text.size();
    items.emplace_back(text.substr(start, end - start));
    i = quoted ? end + 1 : end;
  }
  return items;
}

void runReference(benchmark::State& state, const std::u16string& source) {
  size_t items = 0;
  for (auto _ : state) {
    std::vector<std::u16string> list = plainSplit(source);
    items = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["items"] = static_cast<double>(items);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size() * 2));
}

std::u16string oneWordText() { return std::u16string(kLimit, u'w'); }

std::u16string blanksText() {
  std::u16string text;
  while (text.size() < kLimit) text += u"a ";
  text.resize(kLimit);
  return text;
}

void split_mixed_32767(benchmark::State& state) { run(state, mixedText()); }
void reference_split_mixed_32767(benchmark::State& state) { runReference(state, mixedText()); }
void split_one_word_32767(benchmark::State& state) { run(state, oneWordText()); }
void reference_split_one_word_32767(benchmark::State& state) { runReference(state, oneWordText()); }
void split_blanks_32767(benchmark::State& state) { run(state, blanksText()); }
void reference_split_blanks_32767(benchmark::State& state) { runReference(state, blanksText()); }

}  // namespace

BENCHMARK(reference_split_mixed_32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(split_mixed_32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(reference_split_one_word_32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(split_one_word_32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(reference_split_blanks_32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(split_blanks_32767)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
