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
// the calling thread, which only waits for its own request's hash. A good sign-on gives the
// workstation a device token for the user (DeviceTokens); a sign-on presenting a valid one
// is throttled by its device alone and hashes on a pool of its own, so that a flood of
// strangers' sign-ons never takes the known workstations' turn.
// A good sign-on records its moment as the user's last (ZR_USERS.LAST_SIGNON_AT), which
// `user list` shows.
// One user has at most signOn.maxSessionsPerUser live sessions: the sign-on past it ends
// the user's oldest (by creation, then last use), which other processes that found it
// valid in this second still take for the rest of that second, as with a sign-off.
// Thread rule: safe from several threads (each call takes its own pooled connection;
// the recent sessions are guarded by their own mutex).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/protocol/AppServer.h"
#include "server/DeviceTokens.h"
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

// What a good sign-on gives: the session's token and the device token the workstation
// keeps for the user.
struct SignedOn {
  std::string token;
  std::string deviceToken;
};

class ZUVARARU_EXPORT SessionStore {
 public:
  // Borrows `storage`; hashes on pools of its own as limits.signOn says.
  SessionStore(Storage& storage, SessionLimits limits);
  // Borrows `storage` and `pool`, on which the sign-ons without a valid device token hash,
  // and `knownPool` where those with one do (a pool of its own when null); the pools may
  // serve several stores; all must outlive it.
  SessionStore(Storage& storage, SessionLimits limits, HashingPool& pool,
               HashingPool* knownPool = nullptr);

  // A new session for the request's user and password, from its client address (empty
  // when there is none: the embedded server) with its device token (empty when it has
  // none; an invalid one counts as none). Raises EDatabaseError "Usuario o contraseña no
  // válidos" for an unknown user and for a wrong password alike, after the same work;
  // server_text::kUserLocked or kSignOnThrottled (ServerTexts.h) without checking the
  // password while the throttle holds the user, the address or the device back;
  // kServerBusy, reason refusal_reason::kServerBusy, at once when its hashing pool is full.
  SignedOn signOn(const SignOnRequest& request);
  // signOn() without a device token; the new session's token.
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
    std::string tokenHash;
    int64_t at = 0;  // the second of the clock it was found valid in
  };
  // Where a tag's entry is kept in recent_: its first eight bytes; the entry holds the
  // whole tag, which is what decides.
  static uint64_t slotOf(const TokenTag& tag) noexcept;
  int64_t now() const;
  void remember(const SessionCheck& check);
  void forget(const TokenTag& tag);
  // Forgets the sessions of these token hashes, ended by another sign-on.
  void forgetEnded(const std::vector<std::string>& tokenHashes);
  // Stores the new session of `user` with token hash `tokenHash` at `now`, ending the
  // user's oldest sessions past the cap.
  void startSession(Connection& connection, const std::string& user, const std::string& tokenHash,
                    int64_t now);

  Storage& storage_;
  SessionLimits limits_;
  std::unique_ptr<HashingPool> ownPool_;       // empty when the pool is borrowed
  std::unique_ptr<HashingPool> ownKnownPool_;  // empty when the known pool is borrowed
  HashingPool& pool_;
  HashingPool& knownPool_;
  SignOnThrottle throttle_;
  DeviceTokens devices_;
  std::mutex recentMutex_;
  std::unordered_map<uint64_t, Recent> recent_;  // by slotOf; guarded by recentMutex_
};

}  // namespace zuvararu
