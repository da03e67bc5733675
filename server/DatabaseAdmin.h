#pragma once
// What the admin command line does to a database: create or upgrade the schema, load
// the demo data, add, list, change and remove users, lift a user's lock-out after failed
// sign-ons. User names are taken in any case and stored in upper case. The demo user "DEMO"
// (type "A", every company) takes its password from the environment variable YANUVA_DEMO_PASSWORD,
// "demo" when unset. Thread rule: call from one thread; raises EDatabaseError with the user's
// message.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerExport.h"

namespace zuvararu {

// Creates or upgrades the schema; with `demo`, loads the demo data once (a database
// that already holds companies is left as it is).
ZUVARARU_EXPORT void InitializeDatabase(const std::string& url, bool demo);
// Raises EDatabaseError "El usuario <NAME> ya existe" or "La empresa <n> no existe".
ZUVARARU_EXPORT void AddUser(const std::string& url, const std::string& name,
                             const std::string& type, const std::vector<long>& companies,
                             const std::string& password);
// Lifts the lock-out of user `name` and forgets its failed sign-ons, so that it may try
// again at once; a user with none is left as it is. Raises EDatabaseError "El usuario
// <NAME> no existe".
ZUVARARU_EXPORT void UnlockUser(const std::string& url, const std::string& name);
// The code a user name is stored under: its ASCII letters in upper case.
ZUVARARU_EXPORT std::string UserCode(const std::string& name);
// A user as `user list` shows it.
struct UserSummary {
  std::string name;
  std::string type;
  std::vector<int64_t> companies;     // in increasing order
  bool locked = false;                // locked out after failed sign-ons, now
  std::optional<int64_t> lastSignOn;  // seconds since 1970; none before its first sign-on
};
// Every user, by name.
ZUVARARU_EXPORT std::vector<UserSummary> ListUsers(const std::string& url);
// Gives user `name` a new password (already checked by the password policy); its open
// sessions stay open. Raises EDatabaseError "El usuario <NAME> no existe".
ZUVARARU_EXPORT void ChangePassword(const std::string& url, const std::string& name,
                                    const std::string& password);
// Removes user `name` with its companies, its failed sign-ons and its sessions, so that its
// workstations must sign on again; returns how many sessions were ended. A server process
// that found one of them valid in the last second still takes it for the rest of that
// second. Raises EDatabaseError "El usuario <NAME> no existe".
ZUVARARU_EXPORT int RemoveUser(const std::string& url, const std::string& name);
// Permits user `name` the `companies` and no others, from its next request on. Raises
// EDatabaseError "El usuario <NAME> no existe" or "La empresa <n> no existe", and then
// changes nothing.
ZUVARARU_EXPORT void SetUserCompanies(const std::string& url, const std::string& name,
                                      const std::vector<long>& companies);
// Whether the demo user DEMO still signs on with the demo data's password: "demo", or the
// value of YANUVA_DEMO_PASSWORD when set. One password check per candidate (Argon2id, about
// 0.2 s each); false when there is no such user. Users added by `user add` cannot hold
// "demo" (too short).
ZUVARARU_EXPORT bool DemoPasswordInUse(const std::string& url);

}  // namespace zuvararu
