#pragma once
// Sign-on and sessions, kept in the database so that several server processes share
// them: users with Argon2id hashes, sessions by the hash of a random 256-bit token,
// with an idle and an absolute time-out. A session this process found valid is taken
// as valid for the rest of that second of the store's clock without asking the
// database again, so a clerk's burst of look-ups costs one session read a second; a
// sign-off through another process therefore takes effect here within a second. Those
// sessions are remembered by their tokens' tags (RecentTokenTag, compared in constant
// time), so that a request found in them hashes nothing else.
// Time-outs: a session last used exactly idleSeconds ago (or created exactly
// absoluteSeconds ago) is still valid; one second later it has expired. The clean-up at
// each sign-on removes only the sessions expired by that rule, whoever they belong to.
// Sign-on is throttled (SignOnThrottle) and hashes passwords on a HashingPool, never on
// the calling thread, which only waits for its own request's hash.
// Thread rule: safe from several threads (each call takes its own pooled connection;
// the recent sessions are guarded by their own mutex).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/HashingPool.h"
#include "server/PasswordHash.h"
#include "server/ServerExport.h"
#include "server/SignOnSettings.h"
#include "server/SignOnThrottle.h"
#include "server/storage/Storage.h"

namespace zuvararu {

struct SessionLimits {
  int64_t idleSeconds = 30 * 60;
  int64_t absoluteSeconds = 12 * 60 * 60;
  std::function<int64_t()> clock;  // seconds; the system clock when empty
  SignOnSettings signOn = SignOnSettingsFromEnvironment();
};

// What a read of the session found; settle() acts on it.
struct SessionCheck {
  std::string user;  // empty: no such session
  std::string tokenHash;
  TokenTag tag{};  // RecentTokenTag of the token
  bool expired = true;
  bool touch = false;  // the last use moves to `at`
  int64_t at = 0;
};

class ZUVARARU_EXPORT SessionStore {
 public:
  // Borrows `storage`; hashes on a pool of its own as limits.signOn says.
  SessionStore(Storage& storage, SessionLimits limits);
  // Borrows `storage` and `pool`, which may serve several stores; both must outlive it.
  SessionStore(Storage& storage, SessionLimits limits, HashingPool& pool);

  // The new session's token. `address` is the client's network address, empty when there
  // is none (the embedded server). Raises EDatabaseError "Usuario o contraseña no
  // válidos" for an unknown user and for a wrong password alike, after the same work;
  // server_text::kUserLocked or kSignOnThrottled (ServerTexts.h) without checking the
  // password while the throttle holds the user or the address back; kServerBusy at once
  // when the hashing pool is full.
  std::string signOn(const std::string& user, const std::string& password,
                     const std::string& address = {});
  void signOff(const std::string& token);
  // The session's user; raises EDatabaseError "La sesión expiró; vuelva a ingresar".
  std::string check(const std::string& token);
  // check() in two steps on the caller's connection: inspect() only reads (it may run in
  // the request's read snapshot), settle() then writes what the check needs — the time of
  // use, or the removal of an expired session — and returns the user or raises.
  SessionCheck inspect(Connection& connection, const std::string& token) const;
  std::string settle(Connection& connection, const SessionCheck& check);
  // The user of a session found valid in this second of the clock; empty when there is
  // none, and the caller checks the session on the database.
  std::string recentUser(const std::string& token);

 private:
  struct Recent {
    TokenTag tag{};
    std::string user;
    int64_t at = 0;  // the second of the clock it was found valid in
  };
  // Where a tag's entry is kept in recent_: its first eight bytes; the entry holds the
  // whole tag, which is what decides.
  static uint64_t slotOf(const TokenTag& tag) noexcept;
  int64_t now() const;
  void remember(const TokenTag& tag, const std::string& user, int64_t at);
  void forget(const TokenTag& tag);

  Storage& storage_;
  SessionLimits limits_;
  std::unique_ptr<HashingPool> ownPool_;  // empty when the pool is borrowed
  HashingPool& pool_;
  SignOnThrottle throttle_;
  std::mutex recentMutex_;
  std::unordered_map<uint64_t, Recent> recent_;  // by slotOf; guarded by recentMutex_
};

}  // namespace zuvararu
