#pragma once
// How sign-on slows down guessing: the failures a user, a client address or an address
// block may have before each further attempt waits, the growing wait, the lock-out of a
// user, the device tokens that keep known workstations out of both, and the threads and
// queues that hash passwords apart from the threads serving requests.
// Thread rule: a value; read it from any thread.

#include <cstddef>
#include <cstdint>

#include "server/ServerExport.h"

namespace zuvararu {

struct SignOnSettings {
  // Failures before each further attempt waits: of one user, and of one address over
  // all the users it tried.
  // A device (a workstation presenting a valid device token) counts as a user does.
  int64_t userFreeFailures = 3;
  int64_t addressFreeFailures = 10;
  // Of one address block (an IPv4 /24, an IPv6 /48) over all its addresses.
  int64_t blockFreeFailures = 30;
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
  // How long a device token stays valid after the sign-on that issued it; each good
  // sign-on with it issues a new one.
  int64_t deviceTokenSeconds = 90 * 24 * 60 * 60;
  // The hashing threads, and the sign-ons that may wait for one beyond those running: of
  // the sign-ons without a valid device token, and apart from them of those with one, so
  // that a flood of strangers never takes the known workstations' share. Each sign-on
  // admitted holds a request thread while it waits, so the four together stay below
  // serve's request threads (8 by default): the rest keep serving look-ups.
  size_t hashThreads = 2;
  size_t hashQueue = 2;
  size_t knownHashThreads = 2;
  size_t knownHashQueue = 1;
  // The live sessions one user may have; a sign-on past it ends the user's oldest.
  int64_t maxSessionsPerUser = 20;
};

// The defaults, each overridden by its environment variable (ServerSettings.h, which
// lists them with their bounds): YANUVA_SIGNON_FREE_FAILURES,
// YANUVA_SIGNON_ADDRESS_FREE_FAILURES, YANUVA_SIGNON_BLOCK_FREE_FAILURES,
// YANUVA_SIGNON_DELAY_SECONDS, YANUVA_SIGNON_MAX_DELAY_SECONDS, YANUVA_SIGNON_LOCK_FAILURES,
// YANUVA_SIGNON_WINDOW_SECONDS, YANUVA_SIGNON_LOCK_SECONDS, YANUVA_SIGNON_DEVICE_DAYS,
// YANUVA_SIGNON_HASH_THREADS and YANUVA_SIGNON_KNOWN_HASH_THREADS,
// YANUVA_SIGNON_HASH_QUEUE, YANUVA_SIGNON_KNOWN_HASH_QUEUE and YANUVA_SESSIONS_PER_USER.
ZUVARARU_EXPORT SignOnSettings SignOnSettingsFromEnvironment();

}  // namespace zuvararu
