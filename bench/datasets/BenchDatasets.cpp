// Client dataset costs on 100,000 rows of the plan table's shape (14 columns: texts,
// integers, floats, dates): filling the cache, walking it reading every field, locating
// by partial key ignoring case, and looking a field up by name.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/rtl/DateUtils.h"

namespace {

constexpr int kRows = 100000;

Variant Ansi(const std::string& s) { return Variant(AnsiString(s)); }

const DataPacket& PlanPacket() {
  static const DataPacket packet = [] {
    DataPacket p;
    p.fields = {{"ACT_USUA", TFieldType::ftString, 8, false},
                {"ACT_HORA", TFieldType::ftDateTime, 0, false},
                {"ACT_ESTA", TFieldType::ftFixedChar, 1, false},
                {"COD_EMPR", TFieldType::ftSmallint, 0, true},
                {"RMT_PLED", TFieldType::ftInteger, 0, true},
                {"COD_EMPL", TFieldType::ftFloat, 0, false},
                {"NRO_CONT", TFieldType::ftString, 12, false},
                {"COD_BENE", TFieldType::ftFloat, 0, false},
                {"COD_CONC", TFieldType::ftSmallint, 0, false},
                {"VAL_PLAN", TFieldType::ftFloat, 0, false},
                {"FEC_PAGO", TFieldType::ftDateTime, 0, false},
                {"COD_TERC", TFieldType::ftFloat, 0, false},
                {"IND_OPER", TFieldType::ftFixedChar, 1, false},
                {"NUM_CUOT", TFieldType::ftSmallint, 0, false}};
    p.values.reserve(size_t(kRows) * p.fields.size());
    TDateTime day = EncodeDate(2024, 1, 1);
    for (int r = 0; r < kRows; ++r) {
      p.values.insert(
          p.values.end(),
          {Ansi("USR" + std::to_string(r % 1000)), Variant::fromDateTime(day + r * 0.01),
           Ansi(r % 2 ? "A" : "M"), Variant(int16_t(1)), Variant(int32_t(r + 1)),
           Variant(double(10000000 + r)), Ansi("Ct-" + std::to_string(100000 + r)),
           Variant(double(r % 5)), Variant(int16_t(r % 300)), Variant(1500000.5 + r),
           Variant::fromDateTime(day + r % 365), Variant(0.0), Ansi("A"),
           Variant(int16_t(r % 24))});
    }
    return p;
  }();
  return packet;
}

// Text bytes plus 8 bytes for every number and date.
double RawBytes(const DataPacket& p) {
  double total = 0;
  for (const Variant& v : p.values)
    total += v.type() == VarType::AnsiText ? double(v.toAnsi().length()) : 8.0;
  return total;
}

void fill_100k(benchmark::State& state) {
  const DataPacket& packet = PlanPacket();
  TClientDataSet ds(nullptr);
  for (auto _ : state) ds.setData(packet);
  state.counters["cache_bytes"] = double(ds.CacheBytes());
  state.counters["raw_bytes"] = RawBytes(packet);
  state.counters["cache_ratio"] = double(ds.CacheBytes()) / RawBytes(packet);
}
BENCHMARK(fill_100k)->Unit(benchmark::kMillisecond);

void walk_100k(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  int fields = ds.FieldCount();
  for (auto _ : state) {
    for (ds.First(); !ds.Eof(); ds.Next())
      for (int i = 0; i < fields; ++i) benchmark::DoNotOptimize(ds.Fields(i)->Value());
  }
}
BENCHMARK(walk_100k)->Unit(benchmark::kMillisecond);

// Every field through the accessor of its type, as the module reads them.
void walk_100k_typed(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  std::vector<TField*> fields;
  for (int i = 0; i < ds.FieldCount(); ++i) fields.push_back(ds.Fields(i));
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

void walk_100k_display_text(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  int fields = ds.FieldCount();
  for (auto _ : state) {
    for (ds.First(); !ds.Eof(); ds.Next())
      for (int i = 0; i < fields; ++i) benchmark::DoNotOptimize(ds.Fields(i)->DisplayText());
  }
}
BENCHMARK(walk_100k_display_text)->Unit(benchmark::kMillisecond);

void locate_100k(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  Variant keys[] = {Ansi("ct-19998"), Ansi("CT-19999")};  // the last rows
  int i = 0;
  for (auto _ : state) {
    bool found = ds.Locate("NRO_CONT", keys[i++ & 1], loCaseInsensitive | loPartialKey);
    if (!found) state.SkipWithError("not found");
  }
}
BENCHMARK(locate_100k)->Unit(benchmark::kMicrosecond);

void field_by_name(benchmark::State& state) {
  TClientDataSet ds(nullptr);
  ds.setData(PlanPacket());
  for (auto _ : state) benchmark::DoNotOptimize(ds.FieldByName("NUM_CUOT"));
}
BENCHMARK(field_by_name);

}  // namespace

BENCHMARK_MAIN();
