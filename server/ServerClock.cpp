/*
 * Reads the time from the given function or the system clock and formats it as local timestamp
 * text.
 */
#include "server/ServerClock.h"

#include <cstdio>
#include <ctime>

namespace zuvararu {

ServerClock::ServerClock(std::function<int64_t()> clock) : clock_(std::move(clock)) {}

int64_t ServerClock::seconds() const {
  return clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr));
}

std::string ServerClock::timestamp() const { return LocalTimestamp(seconds()); }

std::string LocalTimestamp(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[40];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01. The milliseconds
  // are always 000.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.000", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return buffer;
}

}  // namespace zuvararu
