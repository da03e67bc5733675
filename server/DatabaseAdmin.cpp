#include "server/DatabaseAdmin.h"

#include <chrono>
#include <cstdlib>

#include "server/DemoData.h"
#include "server/PasswordHash.h"
#include "server/ServerErrors.h"
#include "server/SignOnThrottle.h"
#include "server/WithDatabase.h"
#include "server/storage/Schema.h"
#include "server/storage/Storage.h"

namespace zuvararu {

namespace {

// Raises "El usuario <code> no existe" unless it does; the schema must be this version's.
void RequireUser(Connection& c, const std::string& code) {
  RequireCurrentSchema(c);
  if (c.run("SELECT 1 FROM ZR_USERS WHERE USER_CODE = " + c.placeholder(1), {code}).rows.empty())
    throw UserError(server_text::NoSuchUser(code));
}

// Permits user `code` the `companies`, each of which must exist; in the caller's transaction.
void AddCompanies(Connection& c, const std::string& code, const std::vector<long>& companies) {
  for (long company : companies) {
    if (c.run("SELECT 1 FROM GN_EMPRE WHERE COD_EMPR = " + c.placeholder(1),
              {static_cast<int64_t>(company)})
            .rows.empty())
      throw UserError(server_text::NoSuchCompany(std::to_string(company)));
    c.run("INSERT INTO ZR_USER_COMPANIES (USER_CODE, COD_EMPR) VALUES (" + c.placeholder(1) + ", " +
              c.placeholder(2) + ")",
          {code, static_cast<int64_t>(company)});
  }
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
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

std::string UserCode(const std::string& name) { return UpperAscii(name); }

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
    AddCompanies(c, code, companies);
    transaction.commit();
  });
}

void UnlockUser(const std::string& url, const std::string& name) {
  const std::string code = UpperAscii(name);
  WithDatabase(url, [&](Connection& c) {
    RequireUser(c, code);
    SignOnThrottle::unlock(c, code);
  });
}

std::vector<UserSummary> ListUsers(const std::string& url) {
  std::vector<UserSummary> users;
  WithDatabase(url, [&](Connection& c) {
    if (SchemaVersion(c) != kSchemaVersion) throw UserError(server_text::kNotInitialised);
    const int64_t now = Now();
    for (const auto& row :
         c.run("SELECT USER_CODE, USER_TYPE, LAST_SIGNON_AT FROM ZR_USERS ORDER BY USER_CODE", {})
             .rows) {
      UserSummary user{std::get<std::string>(row.at(0)), std::get<std::string>(row.at(1))};
      if (!IsNull(row.at(2))) user.lastSignOn = std::get<int64_t>(row[2]);
      user.locked = SignOnThrottle::isLocked(c, user.name, now);
      users.push_back(std::move(user));
    }
    for (UserSummary& user : users)
      for (const auto& row : c.run("SELECT COD_EMPR FROM ZR_USER_COMPANIES WHERE USER_CODE = " +
                                       c.placeholder(1) + " ORDER BY COD_EMPR",
                                   {user.name})
                                 .rows)
        user.companies.push_back(std::get<int64_t>(row.at(0)));
  });
  return users;
}

void ChangePassword(const std::string& url, const std::string& name, const std::string& password) {
  const std::string code = UpperAscii(name);
  WithDatabase(url, [&](Connection& c) {
    RequireUser(c, code);
    c.run("UPDATE ZR_USERS SET PASSWORD_HASH = " + c.placeholder(1) +
              " WHERE USER_CODE = " + c.placeholder(2),
          {HashPassword(password), code});
  });
}

int RemoveUser(const std::string& url, const std::string& name) {
  const std::string code = UpperAscii(name);
  int64_t sessions = 0;
  WithDatabase(url, [&](Connection& c) {
    RequireUser(c, code);
    Transaction transaction(c);
    const std::string p1 = c.placeholder(1);
    sessions = c.run("DELETE FROM ZR_SESSIONS WHERE USER_CODE = " + p1, {code}).changes;
    c.run("DELETE FROM ZR_USER_COMPANIES WHERE USER_CODE = " + p1, {code});
    c.run("DELETE FROM ZR_USERS WHERE USER_CODE = " + p1, {code});
    SignOnThrottle::unlock(c, code);
    transaction.commit();
  });
  return static_cast<int>(sessions);
}

void SetUserCompanies(const std::string& url, const std::string& name,
                      const std::vector<long>& companies) {
  const std::string code = UpperAscii(name);
  WithDatabase(url, [&](Connection& c) {
    RequireUser(c, code);
    Transaction transaction(c);
    c.run("DELETE FROM ZR_USER_COMPANIES WHERE USER_CODE = " + c.placeholder(1), {code});
    AddCompanies(c, code, companies);
    transaction.commit();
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
