#include "server/SessionStore.h"

#include <chrono>

#include "server/PasswordHash.h"
#include "server/ServerErrors.h"

SessionStore::SessionStore(Storage& storage, SessionLimits limits)
    : storage_(storage), limits_(std::move(limits)) {}

int64_t SessionStore::now() const {
  if (limits_.clock) return limits_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string SessionStore::signOn(const std::string& user, const std::string& password) {
  const std::string code = UpperAscii(user);
  std::string hash;
  {
    auto c = storage_.acquire();
    const SqlResult r =
        c->run("SELECT PASSWORD_HASH FROM ZR_USERS WHERE USER_CODE = " + c->placeholder(1), {code});
    if (!r.rows.empty()) hash = std::get<std::string>(r.rows[0][0]);
  }
  // An unknown user costs the same as a wrong password.
  static const std::string decoy = HashPassword("decoy");
  const bool valid = VerifyPassword(hash.empty() ? decoy : hash, password) && !hash.empty();
  if (!valid) throw UserError(server_text::kBadLogin);
  auto c = storage_.acquire();
  if (PasswordNeedsRehash(hash))
    c->run("UPDATE ZR_USERS SET PASSWORD_HASH = " + c->placeholder(1) +
               " WHERE USER_CODE = " + c->placeholder(2),
           {HashPassword(password), code});
  const std::string token = RandomToken();
  const int64_t t = now();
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
  const std::string tokenHash = TokenHash(token);
  forget(tokenHash);
  auto c = storage_.acquire();
  c->run("DELETE FROM ZR_SESSIONS WHERE TOKEN_HASH = " + c->placeholder(1), {tokenHash});
}

std::string SessionStore::check(const std::string& token) {
  if (std::string user = recentUser(token); !user.empty()) return user;
  auto c = storage_.acquire();
  return settle(*c, inspect(*c, token));
}

std::string SessionStore::recentUser(const std::string& token) {
  const std::string tokenHash = TokenHash(token);
  const int64_t t = now();
  std::lock_guard lock(recentMutex_);
  const auto it = recent_.find(tokenHash);
  return it != recent_.end() && it->second.at == t ? it->second.user : std::string();
}

void SessionStore::remember(const std::string& tokenHash, const std::string& user, int64_t at) {
  std::lock_guard lock(recentMutex_);
  // Entries of past seconds are of no use any more; drop them before the map grows.
  if (recent_.size() >= 4096)
    std::erase_if(recent_, [at](const auto& e) { return e.second.at != at; });
  recent_[tokenHash] = Recent{user, at};
}

void SessionStore::forget(const std::string& tokenHash) {
  std::lock_guard lock(recentMutex_);
  recent_.erase(tokenHash);
}

SessionCheck SessionStore::inspect(Connection& c, const std::string& token) const {
  SessionCheck check;
  check.tokenHash = TokenHash(token);
  const SqlResult r =
      c.run("SELECT USER_CODE, CREATED_AT, LAST_USED_AT FROM ZR_SESSIONS WHERE TOKEN_HASH = " +
                c.placeholder(1),
            {check.tokenHash});
  if (r.rows.empty()) return check;
  check.user = std::get<std::string>(r.rows[0][0]);
  check.at = now();
  const int64_t created = std::get<int64_t>(r.rows[0][1]);
  const int64_t used = std::get<int64_t>(r.rows[0][2]);
  check.expired =
      check.at - used > limits_.idleSeconds || check.at - created > limits_.absoluteSeconds;
  check.touch = !check.expired && check.at != used;
  return check;
}

std::string SessionStore::settle(Connection& c, const SessionCheck& check) {
  if (check.user.empty()) throw UserError(server_text::kExpired);
  if (check.expired) {
    forget(check.tokenHash);
    c.run("DELETE FROM ZR_SESSIONS WHERE TOKEN_HASH = " + c.placeholder(1), {check.tokenHash});
    throw UserError(server_text::kExpired);
  }
  if (check.touch)
    c.run("UPDATE ZR_SESSIONS SET LAST_USED_AT = " + c.placeholder(1) +
              " WHERE TOKEN_HASH = " + c.placeholder(2),
          {check.at, check.tokenHash});
  remember(check.tokenHash, check.user, check.at);
  return check.user;
}
