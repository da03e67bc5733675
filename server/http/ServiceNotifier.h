#pragma once
// ServiceNotifier: tells the service manager (systemd, through $NOTIFY_SOCKET) how `serve`
// is doing: READY=1 once it listens and its database has answered, STATUS= lines an
// administrator reads in `systemctl status`, STOPPING=1 when it begins to stop. With
// $WATCHDOG_USEC set it pings WATCHDOG=1 from a thread of its own at half that interval until
// destroyed. Without $NOTIFY_SOCKET (run by hand, by a test) every call does nothing.
// Thread rule: construct, call and destroy from one thread; the watchdog thread is its own.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace zuvararu::http {

class ServiceNotifier {
 public:
  ServiceNotifier();  // starts the watchdog thread when the service manager asks for one
  ~ServiceNotifier();
  ServiceNotifier(const ServiceNotifier&) = delete;
  ServiceNotifier& operator=(const ServiceNotifier&) = delete;

  void status(const std::string& text);
  void ready(const std::string& status);
  void stopping(const std::string& status);

 private:
  void pingWatchdog(uint64_t intervalMicros);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;  // guarded by mutex_
  std::thread watchdog_;
};

}  // namespace zuvararu::http
