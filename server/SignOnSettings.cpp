#include "server/SignOnSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zuvararu {

namespace {

// `fallback` unless `variable` holds a positive whole number of at most nine digits.
int64_t Setting(const char* variable, int64_t fallback) {
  const char* text = std::getenv(variable);
  if (!text) return fallback;
  const std::string value = text;
  if (value.empty() || value.size() > 9 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return fallback;
  const int64_t number = std::stoll(value);
  return number > 0 ? number : fallback;
}

size_t Threads(const char* variable, size_t fallback) {
  return static_cast<size_t>(
      std::min<int64_t>(64, Setting(variable, static_cast<int64_t>(fallback))));
}

size_t Count(const char* variable, size_t fallback) {
  return static_cast<size_t>(Setting(variable, static_cast<int64_t>(fallback)));
}

}  // namespace

SignOnSettings SignOnSettingsFromEnvironment() {
  SignOnSettings s;
  s.userFreeFailures = Setting("YANUVA_SIGNON_FREE_FAILURES", s.userFreeFailures);
  s.addressFreeFailures = Setting("YANUVA_SIGNON_ADDRESS_FREE_FAILURES", s.addressFreeFailures);
  s.firstDelaySeconds = Setting("YANUVA_SIGNON_DELAY_SECONDS", s.firstDelaySeconds);
  s.maxDelaySeconds = Setting("YANUVA_SIGNON_MAX_DELAY_SECONDS", s.maxDelaySeconds);
  s.lockFailures = Setting("YANUVA_SIGNON_LOCK_FAILURES", s.lockFailures);
  s.windowSeconds = Setting("YANUVA_SIGNON_WINDOW_SECONDS", s.windowSeconds);
  s.lockSeconds = Setting("YANUVA_SIGNON_LOCK_SECONDS", s.lockSeconds);
  s.blockFreeFailures = Setting("YANUVA_SIGNON_BLOCK_FREE_FAILURES", s.blockFreeFailures);
  s.deviceTokenSeconds = Setting("YANUVA_SIGNON_DEVICE_DAYS", s.deviceTokenSeconds / 86400) * 86400;
  s.hashThreads = Threads("YANUVA_SIGNON_HASH_THREADS", s.hashThreads);
  s.hashQueue = Count("YANUVA_SIGNON_HASH_QUEUE", s.hashQueue);
  s.knownHashThreads = Threads("YANUVA_SIGNON_KNOWN_HASH_THREADS", s.knownHashThreads);
  s.knownHashQueue = Count("YANUVA_SIGNON_KNOWN_HASH_QUEUE", s.knownHashQueue);
  s.maxSessionsPerUser = Setting("YANUVA_SESSIONS_PER_USER", s.maxSessionsPerUser);
  return s;
}

}  // namespace zuvararu
