/*
 * Reads the level length from the environment, keeping the default when the variable is unset or
 * empty.
 */
#include "bench/server_load/LoadSettings.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kSecondsVariable = "YANUVA_LOAD_SECONDS";

}  // namespace

LoadSettings LoadSettings::fromEnvironment() {
  LoadSettings settings;
  const char* text = std::getenv(kSecondsVariable);
  if (!text || !*text) return settings;
  char* end = nullptr;
  const long seconds = std::strtol(text, &end, 10);
  // "5s" stops at the s and is refused; a number too large for long comes back as LONG_MAX and
  // fails the range test.
  if (*end != '\0' || seconds < 1 || seconds > kMaxSeconds)
    throw std::runtime_error(std::string(kSecondsVariable) +
                             " takes a whole number of seconds from 1 to " +
                             std::to_string(kMaxSeconds) + ", not \"" + text + "\"");
  settings.perLevel = std::chrono::seconds(seconds);
  return settings;
}
