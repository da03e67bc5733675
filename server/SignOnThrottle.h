#pragma once
// SignOnThrottle: slows down the guessing of passwords. It counts the failed sign-ons of
// each user and of each client address in the database (ZR_SIGNON_FAILURES), so every
// server process sharing the database sees the same counts. Past the free failures each
// further attempt must wait for a delay that doubles with every failure; a user with
// lockFailures failures within windowSeconds is locked for lockSeconds or until an admin
// unlocks it. A user who does not exist is counted and locked like one who does, so the
// answers never tell the two apart.
// Boundaries: an attempt exactly `delay` seconds after the last failure is admitted; a
// lock-out ends at its LOCKED_UNTIL second; a failure exactly windowSeconds after the
// first of its run still counts with it.
// IPv6 addresses count by their /64 network, which one client usually holds whole.
// Thread rule: holds only its settings, so one throttle serves any number of threads at
// once; each call works on the caller's connection.

#include <cstdint>
#include <string>

#include "server/SignOnSettings.h"
#include "server/storage/Connection.h"

namespace zuvararu {

class SignOnThrottle {
 public:
  explicit SignOnThrottle(const SignOnSettings& settings) : settings_(settings) {}

  // Returns when `user` (a user code) may try a password from `address` at `now`; raises
  // EDatabaseError server_text::kUserLocked while the user is locked, and
  // server_text::kSignOnThrottled while the user or the address must still wait. An empty
  // `address` (the embedded server has none) is not counted.
  void admit(Connection& connection, const std::string& user, const std::string& address,
             int64_t now) const;
  // Counts one failure of `user` and of `address` at `now`, locking the user at its
  // lockFailures-th failure of the window.
  void recordFailure(Connection& connection, const std::string& user, const std::string& address,
                     int64_t now) const;
  // Forgets the failures of `user` after a good password. Those of the address stay: one
  // good password does not excuse the other names the address tried.
  void clear(Connection& connection, const std::string& user) const;

  // What an admin's unlock does: forgets the failures of `user` and lifts its lock-out.
  // False when the user had none.
  static bool unlock(Connection& connection, const std::string& user);

 private:
  // The wait after `failures` failures when `freeFailures` are free; 0 while within them.
  int64_t delayAfter(int64_t failures, int64_t freeFailures) const;

  SignOnSettings settings_;
};

}  // namespace zuvararu
