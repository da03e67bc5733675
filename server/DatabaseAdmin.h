#pragma once
// What the admin command line does to a database: create or upgrade the schema, load
// the demo data, add a user, lift a user's lock-out after failed sign-ons. The demo user "DEMO"
// (type "A", every company) takes its password from the environment variable YANUVA_DEMO_PASSWORD,
// "demo" when unset. Thread rule: call from one thread; raises EDatabaseError with the user's
// message.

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
// Whether the demo user DEMO still signs on with the demo data's password: "demo", or the
// value of YANUVA_DEMO_PASSWORD when set. One password check per candidate (Argon2id, about
// 0.2 s each); false when there is no such user. Users added by `user add` cannot hold
// "demo" (too short).
ZUVARARU_EXPORT bool DemoPasswordInUse(const std::string& url);

}  // namespace zuvararu
