#include "server/SignOnSettings.h"

#include "server/ServerSettings.h"

namespace zuvararu {

SignOnSettings SignOnSettingsFromEnvironment() {
  SignOnSettings s;
  s.userFreeFailures = SettingValue("YANUVA_SIGNON_FREE_FAILURES");
  s.addressFreeFailures = SettingValue("YANUVA_SIGNON_ADDRESS_FREE_FAILURES");
  s.firstDelaySeconds = SettingValue("YANUVA_SIGNON_DELAY_SECONDS");
  s.maxDelaySeconds = SettingValue("YANUVA_SIGNON_MAX_DELAY_SECONDS");
  s.lockFailures = SettingValue("YANUVA_SIGNON_LOCK_FAILURES");
  s.windowSeconds = SettingValue("YANUVA_SIGNON_WINDOW_SECONDS");
  s.lockSeconds = SettingValue("YANUVA_SIGNON_LOCK_SECONDS");
  s.blockFreeFailures = SettingValue("YANUVA_SIGNON_BLOCK_FREE_FAILURES");
  s.deviceTokenSeconds = SettingValue("YANUVA_SIGNON_DEVICE_DAYS") * 86400;
  s.hashThreads = static_cast<size_t>(SettingValue("YANUVA_SIGNON_HASH_THREADS"));
  s.hashQueue = static_cast<size_t>(SettingValue("YANUVA_SIGNON_HASH_QUEUE"));
  s.knownHashThreads = static_cast<size_t>(SettingValue("YANUVA_SIGNON_KNOWN_HASH_THREADS"));
  s.knownHashQueue = static_cast<size_t>(SettingValue("YANUVA_SIGNON_KNOWN_HASH_QUEUE"));
  s.maxSessionsPerUser = SettingValue("YANUVA_SESSIONS_PER_USER");
  return s;
}

}  // namespace zuvararu
