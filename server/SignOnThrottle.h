#pragma once
// SignOnThrottle: slows down the guessing of passwords. It counts the failed sign-ons of
// each user, each client address and each address block in the database
// (ZR_SIGNON_FAILURES), so every server process sharing the database sees the same counts.
// Past the free failures each further attempt must wait for a delay that doubles with
// every failure; a user with lockFailures failures within windowSeconds is locked for
// lockSeconds or until an admin unlocks it. A user who does not exist is counted and
// locked like one who does, so the answers never tell the two apart.
// A sign-on presenting a valid device token (DeviceTokens) is counted apart, by its device
// only, which is delayed and locked as a user is: neither the failures of its user from
// elsewhere nor those of its address hold it back, and its own failures hold back no one
// else.
// Boundaries: an attempt exactly `delay` seconds after the last failure is admitted; a
// lock-out ends at its LOCKED_UNTIL second; a failure exactly windowSeconds after the
// first of its run still counts with it.
// IPv6 addresses count by their /64 network, which one client usually holds whole. The
// block of an IPv4 address is its /24, of an IPv6 address its /48 (one site's).
// Thread rule: holds only its settings, so one throttle serves any number of threads at
// once; each call works on the caller's connection.

#include <cstdint>
#include <string>
#include <vector>

#include "server/SignOnSettings.h"
#include "server/storage/Connection.h"

namespace zuvararu {

class SignOnThrottle {
 public:
  explicit SignOnThrottle(const SignOnSettings& settings) : settings_(settings) {}

  // Returns when `user` (a user code) may try a password from `address` at `now`; raises
  // EDatabaseError server_text::kUserLocked while the user is locked, and
  // server_text::kSignOnThrottled while the user, the address or its block must still
  // wait. An empty `address` (the embedded server has none) is not counted.
  void admit(Connection& connection, const std::string& user, const std::string& address,
             int64_t now) const;
  // Counts one failure of `user`, of `address` and of its block at `now`, locking the user
  // at its lockFailures-th failure of the window.
  void recordFailure(Connection& connection, const std::string& user, const std::string& address,
                     int64_t now) const;
  // Forgets the failures of `user` after a good password. Those of the address stay: one
  // good password does not excuse the other names the address tried.
  void clear(Connection& connection, const std::string& user) const;

  // admit(), recordFailure() and clear() of a sign-on with a valid device token: of its
  // `device` (a device id) alone.
  void admitDevice(Connection& connection, const std::string& device, int64_t now) const;
  void recordDeviceFailure(Connection& connection, const std::string& device, int64_t now) const;
  void clearDevice(Connection& connection, const std::string& device) const;

  // What an admin's unlock does: forgets the failures of `user` and lifts its lock-out.
  // False when the user had none.
  static bool unlock(Connection& connection, const std::string& user);
  // Whether `user` is locked out at `now` (until its lock-out ends or an admin unlocks it).
  static bool isLocked(Connection& connection, const std::string& user, int64_t now);

 private:
  // A row of ZR_SIGNON_FAILURES: its kind (U, A, B, D) and key.
  struct Subject {
    const char* kind;
    std::string key;
  };
  // The subjects an attempt without a device token counts against.
  static std::vector<Subject> subjectsOf(const std::string& user, const std::string& address);
  void admit(Connection& connection, const std::vector<Subject>& subjects, int64_t now) const;
  // Counts one failure of each subject; `locked`, the first, is locked at its
  // lockFailures-th failure of the window.
  void recordFailure(Connection& connection, const std::vector<Subject>& subjects,
                     int64_t now) const;
  static bool forget(Connection& connection, const Subject& subject);
  int64_t freeFailures(const std::string& kind) const;
  // The wait after `failures` failures when `freeFailures` are free; 0 while within them.
  int64_t delayAfter(int64_t failures, int64_t freeFailures) const;

  SignOnSettings settings_;
};

}  // namespace zuvararu
