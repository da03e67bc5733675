#pragma once
// How sign-on slows down guessing: the failures a user or a client address may have
// before each further attempt waits, the growing wait, the lock-out of a user, and the
// threads and queue that hash passwords apart from the threads serving requests.
// Thread rule: a value; read it from any thread.

#include <cstddef>
#include <cstdint>

#include "server/ServerExport.h"

namespace zuvararu {

struct SignOnSettings {
  // Failures before each further attempt waits: of one user, and of one address over
  // all the users it tried.
  int64_t userFreeFailures = 3;
  int64_t addressFreeFailures = 10;
  // The wait after the first failure past the free ones; it doubles with each further
  // failure up to maxDelaySeconds.
  int64_t firstDelaySeconds = 1;
  int64_t maxDelaySeconds = 60;
  // The failures of one user within windowSeconds of its first that lock it for
  // lockSeconds (or until an admin unlocks it). Failures older than the window count no
  // more.
  int64_t lockFailures = 10;
  int64_t windowSeconds = 15 * 60;
  int64_t lockSeconds = 15 * 60;
  // The hashing threads, and the sign-ons that may wait for one beyond those running.
  // Each sign-on admitted holds a request thread while it waits, so the two together stay
  // well below serve's request threads (8 by default): the rest keep serving look-ups.
  size_t hashThreads = 2;
  size_t hashQueue = 2;
};

// The defaults, each overridden by its environment variable when that holds a positive
// whole number (any other value is ignored): YANUVA_SIGNON_FREE_FAILURES,
// YANUVA_SIGNON_ADDRESS_FREE_FAILURES, YANUVA_SIGNON_DELAY_SECONDS,
// YANUVA_SIGNON_MAX_DELAY_SECONDS, YANUVA_SIGNON_LOCK_FAILURES,
// YANUVA_SIGNON_WINDOW_SECONDS, YANUVA_SIGNON_LOCK_SECONDS, YANUVA_SIGNON_HASH_THREADS
// (at most 64) and YANUVA_SIGNON_HASH_QUEUE.
ZUVARARU_EXPORT SignOnSettings SignOnSettingsFromEnvironment();

}  // namespace zuvararu
