/*
 * Signs users on and keeps their sessions in ZR_SESSIONS, with a small in-memory map of those
 * found valid in the current second. signOn() passes the throttle, checks the password on the
 * pool, then writes the session. check() tries the map first and otherwise runs inspect() and
 * settle(), which fills it. Only the token's hash is stored, so the token itself exists just in
 * signOn()'s answer.
 */
#include "server/SessionStore.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <optional>

#include "platform/protocol/AppServer.h"
#include "server/PasswordHash.h"
#include "server/ServerErrors.h"
#include "server/ServerTexts.h"

namespace zuvararu {

namespace {

// The hash an unknown user's password is checked against, so that the answer takes as
// long as a wrong password's. Its password is random and never leaves this process.
const std::string& DecoyHash() {
  // Made once, at the first use, which happens inside the pool's job and so costs the calling
  // thread no hashing of its own.
  static const std::string decoy = HashPassword(RandomToken());
  return decoy;
}

}  // namespace

// ownPool_ is declared before pool_, so it exists when pool_ binds to it; keep that order. At
// least one thread is made even if the settings say 0, since signOn() waits for its job.
SessionStore::SessionStore(Storage& storage, SessionLimits limits)
    : storage_(storage),
      limits_(std::move(limits)),
      ownPool_(std::make_unique<HashingPool>(std::max<size_t>(1, limits_.signOn.hashThreads),
                                             limits_.signOn.hashQueue)),
      pool_(*ownPool_),
      throttle_(limits_.signOn) {}

SessionStore::SessionStore(Storage& storage, SessionLimits limits, HashingPool& pool)
    : storage_(storage), limits_(std::move(limits)), pool_(pool), throttle_(limits_.signOn) {}

int64_t SessionStore::now() const {
  if (limits_.clock) return limits_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string SessionStore::signOn(const std::string& user, const std::string& password,
                                 const std::string& address) {
  // The throttle, the user's row and the session all use this upper-case code, so "ana" and "ANA"
  // share one count of failures.
  const std::string code = UpperAscii(user);
  std::string hash;
  {
    auto c = storage_.acquire();
    // Must come before the hash: a held-back user or address is refused without costing the pool
    // any work.
    throttle_.admit(*c, code, address, now());
    const SqlResult r =
        c->run("SELECT PASSWORD_HASH FROM ZR_USERS WHERE USER_CODE = " + c->placeholder(1), {code});
    // For an unknown user the hash stays empty, and CheckPassword() is given the decoy to work on.
    if (!r.rows.empty()) hash = std::get<std::string>(r.rows[0][0]);
  }
  // No connection is held while the hash runs. The job only borrows locals: this thread
  // waits for it before they go.
  PasswordCheck check;
  std::optional<std::future<void>> done =
      pool_.trySubmit([&] { check = CheckPassword(hash, password, DecoyHash()); });
  if (!done)
    throw EDatabaseError(UnicodeString::fromUtf8(server_text::kServerBusy),
                         "the password hashing queue is full", refusal_reason::kServerBusy);
  // Waits for the job and rethrows anything it threw; only after this may `check` be read.
  done->get();
  auto c = storage_.acquire();
  if (!check.valid) {
    throttle_.recordFailure(*c, code, address, now());
    throw UserError(server_text::kBadLogin);
  }
  // Removes the user's failures only. Those of the address stay, so one good sign-on does not
  // reset an address that tried many users.
  throttle_.clear(*c, code);
  if (!check.upgradedHash.empty())
    c->run("UPDATE ZR_USERS SET PASSWORD_HASH = " + c->placeholder(1) +
               " WHERE USER_CODE = " + c->placeholder(2),
           {check.upgradedHash, code});
  const std::string token = RandomToken();
  const int64_t t = now();
  // The strict comparison matches inspect(): with 1800 idle seconds at time 10000, a session last
  // used at 8200 stays and one at 8199 goes.
  c->run("DELETE FROM ZR_SESSIONS WHERE LAST_USED_AT < " + c->placeholder(1) + " OR CREATED_AT < " +
             c->placeholder(2),
         {t - limits_.idleSeconds, t - limits_.absoluteSeconds});
  c->run("INSERT INTO ZR_SESSIONS (TOKEN_HASH, USER_CODE, CREATED_AT, LAST_USED_AT) VALUES (" +
             c->placeholder(1) + ", " + c->placeholder(2) + ", " + c->placeholder(3) + ", " +
             c->placeholder(3) + ")",
         {TokenHash(token), code, t});
  return token;
}

void SessionStore::signOff(const std::string& token) {
  // Without this, check() would go on accepting the token from memory for the rest of the second.
  forget(RecentTokenTag(token));
  auto c = storage_.acquire();
  c->run("DELETE FROM ZR_SESSIONS WHERE TOKEN_HASH = " + c->placeholder(1), {TokenHash(token)});
}

std::string SessionStore::check(const std::string& token) {
  if (std::string user = recentUser(token); !user.empty()) return user;
  auto c = storage_.acquire();
  return settle(*c, inspect(*c, token));
}

uint64_t SessionStore::slotOf(const TokenTag& tag) noexcept {
  uint64_t slot = 0;
  std::memcpy(&slot, tag.data(), sizeof slot);
  return slot;
}

std::string SessionStore::recentUser(const std::string& token) {
  const TokenTag tag = RecentTokenTag(token);
  const int64_t t = now();
  std::lock_guard lock(recentMutex_);
  // Two tags may share their first eight bytes, so the whole tag is compared before the user is
  // returned.
  const auto it = recent_.find(slotOf(tag));
  return it != recent_.end() && it->second.at == t && SameTokenTag(it->second.tag, tag)
             ? it->second.user
             : std::string();
}

void SessionStore::remember(const TokenTag& tag, const std::string& user, int64_t at) {
  std::lock_guard lock(recentMutex_);
  // Entries of past seconds are of no use any more; drop them before the map grows.
  if (recent_.size() >= 4096)
    std::erase_if(recent_, [at](const auto& e) { return e.second.at != at; });
  // A different token in the same slot is simply replaced; its next check reads the database
  // again.
  recent_[slotOf(tag)] = Recent{tag, user, at};
}

void SessionStore::forget(const TokenTag& tag) {
  std::lock_guard lock(recentMutex_);
  // Another token's entry in the same slot stays.
  if (const auto it = recent_.find(slotOf(tag));
      it != recent_.end() && SameTokenTag(it->second.tag, tag))
    recent_.erase(it);
}

SessionCheck SessionStore::inspect(Connection& c, const std::string& token) const {
  SessionCheck check;
  check.tokenHash = TokenHash(token);
  check.tag = RecentTokenTag(token);
  const SqlResult r =
      c.run("SELECT USER_CODE, CREATED_AT, LAST_USED_AT FROM ZR_SESSIONS WHERE TOKEN_HASH = " +
                c.placeholder(1),
            {check.tokenHash});
  // The user is still empty here, which settle() turns into the expired-session error.
  if (r.rows.empty()) return check;
  check.user = std::get<std::string>(r.rows[0][0]);
  check.at = now();
  const int64_t created = std::get<int64_t>(r.rows[0][1]);
  const int64_t used = std::get<int64_t>(r.rows[0][2]);
  check.expired =
      check.at - used > limits_.idleSeconds || check.at - created > limits_.absoluteSeconds;
  // Times are whole seconds, so a session used again in the same second needs no write.
  check.touch = !check.expired && check.at != used;
  return check;
}

std::string SessionStore::settle(Connection& c, const SessionCheck& check) {
  if (check.user.empty()) throw UserError(server_text::kExpired);
  if (check.expired) {
    forget(check.tag);
    // Removed by this token's hash alone; other expired sessions wait for the next sign-on.
    c.run("DELETE FROM ZR_SESSIONS WHERE TOKEN_HASH = " + c.placeholder(1), {check.tokenHash});
    throw UserError(server_text::kExpired);
  }
  if (check.touch)
    c.run("UPDATE ZR_SESSIONS SET LAST_USED_AT = " + c.placeholder(1) +
              " WHERE TOKEN_HASH = " + c.placeholder(2),
          {check.at, check.tokenHash});
  // Stamped with the time inspect() judged the session at, not the present one, so a slow request
  // cannot stretch its validity.
  remember(check.tag, check.user, check.at);
  return check.user;
}

}  // namespace zuvararu
