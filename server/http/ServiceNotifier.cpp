#include "server/http/ServiceNotifier.h"

#include <systemd/sd-daemon.h>

#include <chrono>

namespace zuvararu::http {

namespace {

// One line: the service manager reads a notification as lines of NAME=VALUE.
std::string oneLine(const std::string& text) {
  std::string line = text;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

void notify(const std::string& message) { sd_notify(0, message.c_str()); }

}  // namespace

ServiceNotifier::ServiceNotifier() {
  uint64_t intervalMicros = 0;
  if (sd_watchdog_enabled(0, &intervalMicros) > 0 && intervalMicros > 0)
    watchdog_ = std::thread([this, intervalMicros] { pingWatchdog(intervalMicros); });
}

ServiceNotifier::~ServiceNotifier() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
}

void ServiceNotifier::status(const std::string& text) { notify("STATUS=" + oneLine(text)); }

void ServiceNotifier::ready(const std::string& status) {
  notify("READY=1\nSTATUS=" + oneLine(status));
}

void ServiceNotifier::stopping(const std::string& status) {
  notify("STOPPING=1\nSTATUS=" + oneLine(status));
}

void ServiceNotifier::pingWatchdog(uint64_t intervalMicros) {
  const auto half = std::chrono::microseconds(intervalMicros / 2);
  std::unique_lock lock(mutex_);
  do notify("WATCHDOG=1");
  while (!wake_.wait_for(lock, half, [this] { return done_; }));
}

}  // namespace zuvararu::http
