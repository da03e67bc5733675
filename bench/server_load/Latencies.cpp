/*
 * Pools durations and sorts them only when a percentile is asked for after a change.
 */
#include "bench/server_load/Latencies.h"

#include <algorithm>
#include <cmath>

void Latencies::merge(const Latencies& other) {
  micros_.insert(micros_.end(), other.micros_.begin(), other.micros_.end());
  sorted_ = false;
}

double Latencies::percentile(double fraction) {
  if (micros_.empty()) return 0;
  if (!sorted_) {
    std::sort(micros_.begin(), micros_.end());
    sorted_ = true;
  }
  // For 150 durations, 0.99 gives 148.5, so rank 149 and index 148.
  const double rank = std::ceil(fraction * static_cast<double>(micros_.size()));
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return static_cast<double>(micros_[std::min(index, micros_.size() - 1)]);
}
