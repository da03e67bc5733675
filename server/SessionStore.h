#pragma once
// Sign-on and sessions, kept in the database so that several server processes share
// them: users with Argon2id hashes, sessions by the hash of a random 256-bit token,
// with an idle and an absolute time-out.
// Thread rule: safe from several threads (each call takes its own pooled connection).

#include <cstdint>
#include <functional>
#include <string>

#include "server/storage/Storage.h"

struct SessionLimits {
  int64_t idleSeconds = 30 * 60;
  int64_t absoluteSeconds = 12 * 60 * 60;
  std::function<int64_t()> clock;  // seconds; the system clock when empty
};

// What a read of the session found; settle() acts on it.
struct SessionCheck {
  std::string user;  // empty: no such session
  std::string tokenHash;
  bool expired = true;
  bool touch = false;  // the last use moves to `at`
  int64_t at = 0;
};

class SessionStore {
 public:
  SessionStore(Storage& storage, SessionLimits limits);  // borrows `storage`

  // The new session's token; raises EDatabaseError "Usuario o contraseña no válidos".
  std::string signOn(const std::string& user, const std::string& password);
  void signOff(const std::string& token);
  // The session's user; raises EDatabaseError "La sesión expiró; vuelva a ingresar".
  std::string check(const std::string& token);
  // check() in two steps on the caller's connection: inspect() only reads (it may run in
  // the request's read snapshot), settle() then writes what the check needs — the time of
  // use, or the removal of an expired session — and returns the user or raises.
  SessionCheck inspect(Connection& connection, const std::string& token) const;
  std::string settle(Connection& connection, const SessionCheck& check);

 private:
  int64_t now() const;
  Storage& storage_;
  SessionLimits limits_;
};
