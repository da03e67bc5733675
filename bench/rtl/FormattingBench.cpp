// The runtime's text formatting on 10,000 values each, beside a plain reference doing the
// same work with the standard library (std::chrono and snprintf for dates, std::to_chars
// for numbers, std::u16string for appends), so that the ratio shows what the runtime adds.

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringUtils.h"

namespace {

// Values, or appended pieces, handled in one pass of each case; it also scales the items
// processed, so the reported rate is per value and not per pass.
constexpr int kValues = 10000;

// Dates of 2024 and after, most with a time of day, as the plan table holds them.
const std::vector<TDateTime>& dateValues() {
  // Built on the first call and then shared, so the runtime's case and its reference format the
  // same dates.
  static const std::vector<TDateTime> values = [] {
    std::vector<TDateTime> v;
    // A step of 0.37 day moves the clock as well as the date: i = 1 is 08:52:48 on the first day.
    // Every hundredth value falls on midnight, so the form without a time is exercised too.
    for (int i = 0; i < kValues; ++i) v.push_back(EncodeDate(2024, 1, 1) + i * 0.37);
    return v;
  }();
  return values;
}

// Amounts with and without cents, and codes.
const std::vector<double>& floatValues() {
  static const std::vector<double> values = [] {
    std::vector<double> v;
    // Odd positions carry a half, such as 1500001.5 for i = 1, and even ones are whole, such as
    // 10000002 for i = 2.
    for (int i = 0; i < kValues; ++i) v.push_back(i % 2 ? 1500000.5 + i : 10000000.0 + i);
    return v;
  }();
  return values;
}

void date_time_to_str(benchmark::State& state) {
  // Set here, outside the timed loop, so the case does not depend on which others ran before it.
  FormatSettings() = ColombianFormatSettings();
  for (auto _ : state)
    for (TDateTime v : dateValues()) benchmark::DoNotOptimize(DateTimeToStr(v));
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(date_time_to_str)->Unit(benchmark::kMicrosecond);

// "d/MM/yyyy hh:nn:ss" through std::chrono's calendar and snprintf.
void reference_date_time_snprintf(benchmark::State& state) {
  using namespace std::chrono;
  // Day zero of TDateTime, whose whole part counts days from here and whose fraction is the time
  // of day.
  constexpr sys_days kEpoch = year(1899) / December / 30;
  for (auto _ : state) {
    for (TDateTime v : dateValues()) {
      // Rounding to whole milliseconds comes before the split into day and time, so a fraction a
      // hair below midnight carries into the next day instead of showing as 23:59:59. For 45292.37
      // the remainder is 31968000 ms, or 08:52:48.
      const auto ms = std::llround(v * 86400000.0);
      const sys_days day = kEpoch + days(ms / 86400000);
      const year_month_day date(day);
      const hh_mm_ss time(milliseconds(ms % 86400000));
      char text[40];
      // At exactly midnight only the date is written. The day has no leading zero, as in
      // 1/01/2024.
      const int n = ms % 86400000 == 0
                        ? std::snprintf(text, sizeof text, "%u/%02u/%04d", unsigned(date.day()),
                                        unsigned(date.month()), int(date.year()))
                        : std::snprintf(text, sizeof text, "%u/%02u/%04d %02d:%02d:%02d",
                                        unsigned(date.day()), unsigned(date.month()),
                                        int(date.year()), int(time.hours().count()),
                                        int(time.minutes().count()), int(time.seconds().count()));
      benchmark::DoNotOptimize(std::u16string(text, text + n));
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(reference_date_time_snprintf)->Unit(benchmark::kMicrosecond);

void float_to_str(benchmark::State& state) {
  FormatSettings() = ColombianFormatSettings();
  for (auto _ : state)
    for (double v : floatValues()) benchmark::DoNotOptimize(FloatToStr(v));
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(float_to_str)->Unit(benchmark::kMicrosecond);

// Shortest round-trip text, its point made a comma.
void reference_float_to_chars(benchmark::State& state) {
  for (auto _ : state) {
    for (double v : floatValues()) {
      char text[32];
      // to_chars writes no terminating zero, so the returned pointer is the only mark of where the
      // text ends.
      const char* end = std::to_chars(text, text + sizeof text, v).ptr;
      std::u16string wide(static_cast<const char*>(text), end);
      // Turns 1500001.5 into "1500001,5".
      for (char16_t& c : wide)
        if (c == u'.') c = u',';
      benchmark::DoNotOptimize(wide);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(reference_float_to_chars)->Unit(benchmark::kMicrosecond);

void int_to_str(benchmark::State& state) {
  // The factor spreads the values over different lengths, from 0 up to 9999 * 7919 = 79182081,
  // which still fits an int.
  for (auto _ : state)
    for (int i = 0; i < kValues; ++i) benchmark::DoNotOptimize(IntToStr(i * 7919));
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(int_to_str)->Unit(benchmark::kMicrosecond);

void reference_int_to_chars(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kValues; ++i) {
      char text[24];
      const char* end = std::to_chars(text, text + sizeof text, i * 7919).ptr;
      benchmark::DoNotOptimize(std::u16string(static_cast<const char*>(text), end));
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(reference_int_to_chars)->Unit(benchmark::kMicrosecond);

// One text of 10,000 pieces of three characters.
void append_pieces(benchmark::State& state) {
  for (auto _ : state) {
    UnicodeString text;
    // The text starts empty with nothing reserved, so the cost of growing it to 30000 characters
    // is part of the measurement.
    for (int i = 0; i < kValues; ++i) text += u"abc";
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(append_pieces)->Unit(benchmark::kMicrosecond);

void reference_append_u16string(benchmark::State& state) {
  for (auto _ : state) {
    // Also starts empty and unreserved, to match append_pieces; a reserve here would make the two
    // times incomparable.
    std::u16string text;
    for (int i = 0; i < kValues; ++i) text += u"abc";
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(reference_append_u16string)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs the cases registered by the BENCHMARK lines above.
BENCHMARK_MAIN();
