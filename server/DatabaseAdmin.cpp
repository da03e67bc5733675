#include "server/DatabaseAdmin.h"

#include <cstdlib>

#include "server/DemoData.h"
#include "server/PasswordHash.h"
#include "server/ServerErrors.h"
#include "server/SignOnThrottle.h"
#include "server/storage/Schema.h"
#include "server/storage/Storage.h"

namespace zuvararu {

namespace {

template <typename F>
void WithDatabase(const std::string& url, F&& body) {
  try {
    auto storage = OpenStorage(url);
    auto c = storage->acquire();
    body(*c);
  } catch (const StorageError& e) {
    throw AdminError(e);
  }
}

}  // namespace

const char* DemoPassword() {
  const char* password = std::getenv("YANUVA_DEMO_PASSWORD");
  return password && *password ? password : kDemoPassword;
}

void InitializeDatabase(const std::string& url, bool demo) {
  WithDatabase(url, [&](Connection& c) {
    CreateOrUpgradeSchema(c);
    if (!demo) return;
    Transaction transaction(c);
    if (std::get<int64_t>(c.run("SELECT COUNT(*) FROM GN_EMPRE", {}).rows.at(0).at(0)) == 0)
      LoadDemoData(c, DemoPassword());
    transaction.commit();
  });
}

void AddUser(const std::string& url, const std::string& name, const std::string& type,
             const std::vector<long>& companies, const std::string& password) {
  const std::string code = UpperAscii(name);
  WithDatabase(url, [&](Connection& c) {
    if (SchemaVersion(c) == 0) throw UserError(server_text::kNotInitialised);
    Transaction transaction(c);
    const std::string p1 = c.placeholder(1), p2 = c.placeholder(2), p3 = c.placeholder(3);
    if (!c.run("SELECT 1 FROM ZR_USERS WHERE USER_CODE = " + p1, {code}).rows.empty())
      throw UserError(server_text::UserExists(code));
    c.run("INSERT INTO ZR_USERS (USER_CODE, PASSWORD_HASH, USER_TYPE) VALUES (" + p1 + ", " + p2 +
              ", " + p3 + ")",
          {code, HashPassword(password), type});
    for (long company : companies) {
      if (c.run("SELECT 1 FROM GN_EMPRE WHERE COD_EMPR = " + p1, {static_cast<int64_t>(company)})
              .rows.empty())
        throw UserError(server_text::NoSuchCompany(std::to_string(company)));
      c.run("INSERT INTO ZR_USER_COMPANIES (USER_CODE, COD_EMPR) VALUES (" + p1 + ", " + p2 + ")",
            {code, static_cast<int64_t>(company)});
    }
    transaction.commit();
  });
}

void UnlockUser(const std::string& url, const std::string& name) {
  const std::string code = UpperAscii(name);
  WithDatabase(url, [&](Connection& c) {
    RequireCurrentSchema(c);
    if (c.run("SELECT 1 FROM ZR_USERS WHERE USER_CODE = " + c.placeholder(1), {code}).rows.empty())
      throw UserError(server_text::NoSuchUser(code));
    SignOnThrottle::unlock(c, code);
  });
}

bool DemoPasswordInUse(const std::string& url) {
  bool inUse = false;
  WithDatabase(url, [&](Connection& c) {
    if (SchemaVersion(c) == 0) return;
    const SqlResult user = c.run(
        "SELECT PASSWORD_HASH FROM ZR_USERS WHERE USER_CODE = " + c.placeholder(1), {kDemoUser});
    if (user.rows.empty()) return;
    const std::string hash = std::get<std::string>(user.rows[0].at(0));
    const std::string configured = DemoPassword();
    inUse = VerifyPassword(hash, kDemoPassword) ||
            (configured != kDemoPassword && VerifyPassword(hash, configured));
  });
  return inUse;
}

}  // namespace zuvararu
