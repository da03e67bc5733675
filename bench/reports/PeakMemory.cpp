/*
 * Samples resident pages on a background thread from construction to destruction and keeps the
 * maximum, from which the peak and the growth are computed.
 */
#include "bench/reports/PeakMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

long ResidentPages() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident;
}

double Megabytes(long pages) {
  return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

}  // namespace

PeakMemory::PeakMemory() {
  malloc_trim(0);
  startPages_ = ResidentPages();
  // Set before the sampler starts; the peak only rises from here, so growth is never negative.
  peakPages_.store(startPages_);
  sampler_ = std::thread([this] {
    while (!stop_.load()) {
      const long now = ResidentPages();
      if (now > peakPages_.load()) peakPages_.store(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
}

PeakMemory::~PeakMemory() {
  // The flag must precede the join, or the loop would never end.
  stop_.store(true);
  sampler_.join();
}

double PeakMemory::peakMb() const noexcept { return Megabytes(peakPages_.load()); }

double PeakMemory::growthMb() const noexcept { return Megabytes(peakPages_.load() - startPages_); }
