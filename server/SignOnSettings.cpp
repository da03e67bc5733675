/*
 * Starts from the defaults in SignOnSettings and replaces each with its environment variable's
 * value when that is usable. A bad value is dropped silently and the default stays, so sign-on
 * still starts with working limits.
 */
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
  // Digits only, so signs, spaces and decimals are refused. Nine digits at most keep std::stoll
  // from overflowing; "0" passes here but falls back below.
  if (value.empty() || value.size() > 9 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return fallback;
  const int64_t number = std::stoll(value);
  return number > 0 ? number : fallback;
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
  // The cap applies after the fallback: 200 gives 64 threads, while "abc" gives the default.
  s.hashThreads = static_cast<size_t>(std::min<int64_t>(
      64, Setting("YANUVA_SIGNON_HASH_THREADS", static_cast<int64_t>(s.hashThreads))));
  s.hashQueue =
      static_cast<size_t>(Setting("YANUVA_SIGNON_HASH_QUEUE", static_cast<int64_t>(s.hashQueue)));
  return s;
}

}  // namespace zuvararu
