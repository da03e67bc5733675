#pragma once
// LoadSettings: how long each client count of the load benchmark runs, from the
// environment: YANUVA_LOAD_SECONDS, a whole number from 1 to 20 (default 5). Any other
// value is refused rather than guessed at.
// Thread rule: a value type.

#include <chrono>

struct LoadSettings {
  static constexpr int kDefaultSeconds = 5;
  static constexpr int kMaxSeconds = 20;

  std::chrono::seconds perLevel{kDefaultSeconds};

  // Raises std::runtime_error naming the variable when its value is not allowed.
  static LoadSettings fromEnvironment();
};
