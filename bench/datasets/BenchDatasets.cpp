// Client dataset costs on 100,000 rows of the plan table's shape (14 columns: texts,
// integers, floats, dates): filling the cache, walking it reading every field, locating
// by partial key ignoring case, and looking a field up by name. A case with a target runs
// its plain reference (PlainReferences.h) in turns with itself; after the cases, each
// target: the median of those paired ratios, beside the ratio to the reference's own run
// (ReferenceBench.cpp).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "bench/datasets/PlainReferences.h"
#include "bench/datasets/PlanPacket.h"
#include "bench/support/PairedReference.h"
#include "bench/support/RatioTargets.h"
#include "platform/db/TClientDataSet.h"

namespace {

constexpr const char* kNotFound = "not found";
// Iterations of a case, and as many of its reference, in each of their turns: enough that
// the first of a turn, which finds the caches holding the other side's rows, counts little.
constexpr int kFillStretch = 16;
constexpr int kWalkStretch = 32;
constexpr int kDisplayTextStretch = 4;
constexpr int kLocateStretch = 64;

// Text bytes plus 8 bytes for every number and date.
double RawBytes(const DataPacket& p) {
  double total = 0;
  for (const Variant& v : p.values)
    total += v.type() == VarType::AnsiText ? double(v.toAnsi().length()) : 8.0;
  return total;
}

std::vector<TField*> Fields(const TDataSet& ds) {
  std::vector<TField*> fields;
  for (int i = 0; i < ds.FieldCount(); ++i) fields.push_back(ds.Fields(i));
  return fields;
}

void fill_100k(benchmark::State& state) {
  const DataPacket& packet = PlanPacket();
  TClientDataSet ds(nullptr);
  ReferenceFill reference;
  RunPaired(state, reference, kFillStretch, "", [&] { ds.setData(packet); });
  state.counters["cache_bytes"] = double(ds.CacheBytes());
  state.counters["raw_bytes"] = RawBytes(packet);
  state.counters["cache_ratio"] = double(ds.CacheBytes()) / RawBytes(packet);
}
BENCHMARK(fill_100k)->Unit(benchmark::kMillisecond);

// Every field read as a value without a variant, as a grid or an export reads.
void walk_100k(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  const std::vector<TField*> fields = Fields(ds);
  ReferenceWalk<ReadValues> reference;
  RunPaired(state, reference, kWalkStretch, "", [&] {
    for (ds.First(); !ds.Eof(); ds.Next())
      for (const TField* f : fields) benchmark::DoNotOptimize(f->valueView());
  });
}
BENCHMARK(walk_100k)->Unit(benchmark::kMillisecond);

// Every field as a variant.
void walk_100k_variants(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  int fields = ds.FieldCount();
  for (auto _ : state) {
    for (ds.First(); !ds.Eof(); ds.Next())
      for (int i = 0; i < fields; ++i) benchmark::DoNotOptimize(ds.Fields(i)->Value());
  }
}
BENCHMARK(walk_100k_variants)->Unit(benchmark::kMillisecond);

// Every field through the accessor of its type, as the module reads them.
void walk_100k_typed(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  const std::vector<TField*> fields = Fields(ds);
  for (auto _ : state) {
    for (ds.First(); !ds.Eof(); ds.Next()) {
      for (TField* f : fields) {
        switch (f->DataType()) {
          case TFieldType::ftString:
          case TFieldType::ftFixedChar:
            benchmark::DoNotOptimize(f->AsString());
            break;
          case TFieldType::ftSmallint:
          case TFieldType::ftInteger:
            benchmark::DoNotOptimize(f->AsInteger());
            break;
          case TFieldType::ftDateTime:
            benchmark::DoNotOptimize(f->AsDateTime());
            break;
          default:
            benchmark::DoNotOptimize(f->AsFloat());
        }
      }
    }
  }
}
BENCHMARK(walk_100k_typed)->Unit(benchmark::kMillisecond);

// Every field's display text, as a grid paints its cells: each text written into one
// string that the walk keeps, so that a text is a block of its own only when it outgrows
// the one before.
void walk_100k_display_text(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  int fields = ds.FieldCount();
  UnicodeString text;
  ReferenceWalk<ReadTexts> reference;
  RunPaired(state, reference, kDisplayTextStretch, "", [&] {
    for (ds.First(); !ds.Eof(); ds.Next()) {
      for (int i = 0; i < fields; ++i) {
        ds.Fields(i)->DisplayText(text);
        benchmark::DoNotOptimize(text);
      }
    }
  });
}
BENCHMARK(walk_100k_display_text)->Unit(benchmark::kMillisecond);

// Every field's display text as a string of its own, as a caller that keeps the texts gets
// them.
void walk_100k_display_text_values(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  int fields = ds.FieldCount();
  for (auto _ : state) {
    for (ds.First(); !ds.Eof(); ds.Next())
      for (int i = 0; i < fields; ++i) benchmark::DoNotOptimize(ds.Fields(i)->DisplayText());
  }
}
BENCHMARK(walk_100k_display_text_values)->Unit(benchmark::kMillisecond);

void locate_100k(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  Variant keys[] = {Variant(AnsiString("ct-19998")),
                    Variant(AnsiString("CT-19999"))};  // the last rows
  int i = 0;
  ReferenceLocate reference;
  RunPaired(state, reference, kLocateStretch, kNotFound, [&] {
    if (!ds.Locate("NRO_CONT", keys[i++ & 1], loCaseInsensitive | loPartialKey))
      state.SkipWithError(kNotFound);
  });
}
BENCHMARK(locate_100k)->Unit(benchmark::kMicrosecond);

void field_by_name(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  for (auto _ : state) benchmark::DoNotOptimize(ds.FieldByName("NUM_CUOT"));
}
BENCHMARK(field_by_name);

}  // namespace

int main(int argc, char** argv) {
  SteadyArguments arguments(argc, argv);
  benchmark::Initialize(arguments.argc(), arguments.argv());
  if (benchmark::ReportUnrecognizedArguments(*arguments.argc(), arguments.argv())) return 1;
  RatioTargets targets({{"walk_100k", "reference_walk_100k", 10.0},
                        {"walk_100k_display_text", "reference_walk_100k_display_text", 2.0},
                        {"fill_100k", "reference_fill_100k", 2.0},
                        {"locate_100k", "reference_locate_100k", 2.0}});
  benchmark::RunSpecifiedBenchmarks(&targets);
  std::cout.flush();
  targets.print(stdout);
  benchmark::Shutdown();
  return 0;
}
