#pragma once
// The reference of each dataset case: one iteration of the same work on the plan packet's
// rows done the plainest way (PlainPlanRows.h), for RunAlone and RunPaired.
// Thread rule: one thread at a time.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/datasets/PlainPlanRows.h"
#include "bench/datasets/PlanPacket.h"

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

// The rows built from the packet.
class ReferenceFill {
 public:
  bool run() {
    benchmark::DoNotOptimize(PlainPlanRows(packet_));
    return true;
  }

 private:
  const DataPacket& packet_ = PlanPacket();
};

// Every column of every row read through `Visitor`.
template <typename Visitor>
class ReferenceWalk {
 public:
  bool run() {
    for (const PlainPlanRow& row : rows_) VisitColumns(row, visitor_);
    return true;
  }

 private:
  const std::vector<PlainPlanRow> rows_ = PlainPlanRows(PlanPacket());
  Visitor visitor_;
};

// A contract found by partial key ignoring case, one of the last two rows in turn.
class ReferenceLocate {
 public:
  bool run() { return PlainLocate(rows_, kKeys[next_++ & 1]) >= 0; }

 private:
  static constexpr const char* kKeys[] = {"ct-19998", "CT-19999"};
  const std::vector<PlainPlanRow> rows_ = PlainPlanRows(PlanPacket());
  unsigned next_ = 0;
};
