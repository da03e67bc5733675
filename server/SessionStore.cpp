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

std::unique_ptr<HashingPool> MakePool(size_t threads, size_t queue) {
  return std::make_unique<HashingPool>(std::max<size_t>(1, threads), queue);
}

}  // namespace

SessionStore::SessionStore(Storage& storage, SessionLimits limits)
    : storage_(storage),
      limits_(std::move(limits)),
      ownPool_(MakePool(limits_.signOn.hashThreads, limits_.signOn.hashQueue)),
      ownKnownPool_(MakePool(limits_.signOn.knownHashThreads, limits_.signOn.knownHashQueue)),
      pool_(*ownPool_),
      knownPool_(*ownKnownPool_),
      throttle_(limits_.signOn) {}

SessionStore::SessionStore(Storage& storage, SessionLimits limits, HashingPool& pool,
                           HashingPool* knownPool)
    : storage_(storage),
      limits_(std::move(limits)),
      ownKnownPool_(knownPool
                        ? nullptr
                        : MakePool(limits_.signOn.knownHashThreads, limits_.signOn.knownHashQueue)),
      pool_(pool),
      knownPool_(knownPool ? *knownPool : *ownKnownPool_),
      throttle_(limits_.signOn) {}

int64_t SessionStore::now() const {
  if (limits_.clock) return limits_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string SessionStore::signOn(const std::string& user, const std::string& password,
                                 const std::string& address) {
  return signOn(SignOnRequest{{}, user, password, address}).token;
}

SignedOn SessionStore::signOn(const SignOnRequest& request) {
  const std::string code = UpperAscii(request.user);
  std::string hash;
  std::string device;  // the device id of a valid device token
  {
    auto c = storage_.acquire();
    const int64_t t = now();
    if (!request.deviceToken.empty()) device = devices_.deviceOf(*c, request.deviceToken, code, t);
    if (device.empty())
      throttle_.admit(*c, code, request.clientAddress, t);
    else
      throttle_.admitDevice(*c, device, t);
    const SqlResult r =
        c->run("SELECT PASSWORD_HASH FROM ZR_USERS WHERE USER_CODE = " + c->placeholder(1), {code});
    if (!r.rows.empty()) hash = std::get<std::string>(r.rows[0][0]);
  }
  // No connection is held while the hash runs. The job only borrows locals: this thread
  // waits for it before they go.
  PasswordCheck check;
  HashingPool& pool = device.empty() ? pool_ : knownPool_;
  std::optional<std::future<void>> done =
      pool.trySubmit([&] { check = CheckPassword(hash, request.password, DecoyHash()); });
  if (!done)
    throw EDatabaseError(UnicodeString::fromUtf8(server_text::kServerBusy),
                         device.empty() ? "the password hashing queue is full"
                                        : "the known devices' password hashing queue is full",
                         refusal_reason::kServerBusy);
  done->get();
  auto c = storage_.acquire();
  if (!check.valid) {
    if (device.empty())
      throttle_.recordFailure(*c, code, request.clientAddress, now());
    else
      throttle_.recordDeviceFailure(*c, device, now());
    throw UserError(server_text::kBadLogin);
  }
  if (device.empty())
    throttle_.clear(*c, code);
  else
    throttle_.clearDevice(*c, device);
  if (!check.upgradedHash.empty())
    c->run("UPDATE ZR_USERS SET PASSWORD_HASH = " + c->placeholder(1) +
               " WHERE USER_CODE = " + c->placeholder(2),
           {check.upgradedHash, code});
  const int64_t t = now();
  SignedOn signedOn{RandomToken(),
                    devices_.issue(*c, code, device.empty() ? DeviceTokens::newDevice() : device,
                                   t + limits_.signOn.deviceTokenSeconds)};
  startSession(*c, code, TokenHash(signedOn.token), t);
  return signedOn;
}

void SessionStore::startSession(Connection& c, const std::string& user,
                                const std::string& tokenHash, int64_t t) {
  std::vector<std::string> ended;
  {
    Transaction transaction(c);
    c.run("DELETE FROM ZR_SESSIONS WHERE LAST_USED_AT < " + c.placeholder(1) + " OR CREATED_AT < " +
              c.placeholder(2),
          {t - limits_.idleSeconds, t - limits_.absoluteSeconds});
    c.run("INSERT INTO ZR_SESSIONS (TOKEN_HASH, USER_CODE, CREATED_AT, LAST_USED_AT) VALUES (" +
              c.placeholder(1) + ", " + c.placeholder(2) + ", " + c.placeholder(3) + ", " +
              c.placeholder(3) + ")",
          {tokenHash, user, t});
    c.run("UPDATE ZR_USERS SET LAST_SIGNON_AT = " + c.placeholder(1) +
              " WHERE USER_CODE = " + c.placeholder(2),
          {t, user});
    // The new session is kept whatever the clock says of the others.
    const SqlResult r =
        c.run("DELETE FROM ZR_SESSIONS WHERE USER_CODE = " + c.placeholder(1) +
                  " AND TOKEN_HASH NOT IN (SELECT TOKEN_HASH FROM ZR_SESSIONS WHERE USER_CODE = " +
                  c.placeholder(1) + " ORDER BY CASE WHEN TOKEN_HASH = " + c.placeholder(2) +
                  " THEN 0 ELSE 1 END, CREATED_AT DESC, LAST_USED_AT DESC LIMIT " +
                  c.placeholder(3) + ") RETURNING TOKEN_HASH",
              {user, tokenHash, limits_.signOn.maxSessionsPerUser});
    for (const auto& row : r.rows) ended.push_back(std::get<std::string>(row.at(0)));
    transaction.commit();
  }
  forgetEnded(ended);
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

void SessionStore::remember(const SessionCheck& check) {
  std::lock_guard lock(recentMutex_);
  // Entries of past seconds are of no use any more; drop them before the map grows.
  if (recent_.size() >= 4096)
    std::erase_if(recent_, [at = check.at](const auto& e) { return e.second.at != at; });
  recent_[slotOf(check.tag)] = Recent{check.tag, check.user, check.tokenHash, check.at};
}

void SessionStore::forgetEnded(const std::vector<std::string>& tokenHashes) {
  if (tokenHashes.empty()) return;
  std::lock_guard lock(recentMutex_);
  std::erase_if(recent_, [&](const auto& e) {
    return std::find(tokenHashes.begin(), tokenHashes.end(), e.second.tokenHash) !=
           tokenHashes.end();
  });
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
    c.run("DELETE FROM ZR_SESSIONS WHERE TOKEN_HASH = " + c.placeholder(1), {check.tokenHash});
    throw UserError(server_text::kExpired);
  }
  if (check.touch)
    c.run("UPDATE ZR_SESSIONS SET LAST_USED_AT = " + c.placeholder(1) +
              " WHERE TOKEN_HASH = " + c.placeholder(2),
          {check.at, check.tokenHash});
  remember(check);
  return check.user;
}

}  // namespace zuvararu
