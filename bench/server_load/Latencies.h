#pragma once
// Latencies: the durations of many requests, in microseconds, and their percentiles.
// Each client thread fills its own; the run merges them once the threads have ended.
// Thread rule: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

class Latencies {
 public:
  void add(int64_t micros) {
    micros_.push_back(micros);
    sorted_ = false;
  }
  void merge(const Latencies& other);

  size_t count() const noexcept { return micros_.size(); }
  // The smallest duration that `fraction` (0 to 1) of the requests did not exceed, by the
  // nearest-rank rule; 0 when there were none. Sorts the durations on first need.
  double percentile(double fraction);

 private:
  std::vector<int64_t> micros_;
  bool sorted_ = true;
};
