#pragma once
// PeakMemory: the highest resident memory of this process while an instance lives,
// sampled every millisecond by a thread of its own (the kernel's high-water mark cannot be
// reset here, so each case samples its own), and how far it rose above the memory at the
// start. The allocator gives its free memory back to the system first, so that an earlier
// case's leftovers do not hide a later one's growth.
// Thread rule: made and read on one thread; the sampler only reads /proc.

#include <atomic>
#include <thread>

class PeakMemory {
 public:
  PeakMemory();
  ~PeakMemory();
  PeakMemory(const PeakMemory&) = delete;
  PeakMemory& operator=(const PeakMemory&) = delete;

  // Megabytes, the highest sample so far.
  double peakMb() const noexcept;
  double growthMb() const noexcept;

 private:
  std::atomic<bool> stop_{false};
  long startPages_ = 0;
  std::atomic<long> peakPages_{0};
  std::thread sampler_;
};
