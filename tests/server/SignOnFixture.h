#pragma once
// A session store on a fresh database of each back-end, with users ANA ("clave secreta")
// and LUIS ("otra"), a clock the tests move, and sign-on settings the test may change
// before the first attempt. attempt() signs on and gives the refusal's text, or "" for a
// new session; attemptFrom() does so as a workstation keeping its device token.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/HashingPool.h"
#include "server/SessionStore.h"
#include "server/storage/Storage.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu {

// What a refused sign-on or an ended session tells the clerk, as the tests read it.
inline constexpr const char* kBadLogin = "Usuario o contraseña no válidos";
inline constexpr const char* kThrottled =
    "Demasiados intentos fallidos; espere unos segundos e intente de nuevo.";
inline constexpr const char* kLocked =
    "El usuario está bloqueado temporalmente; pida al administrador que lo desbloquee.";
inline constexpr const char* kBusy = "El servidor está ocupado; intente de nuevo.";
inline constexpr const char* kExpired = "La sesión expiró; vuelva a ingresar";

class SignOnTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;

  // The store, made on first use with `settings_` and `pool_`.
  SessionStore& store();
  // Another store on the same database, as another server process has.
  std::unique_ptr<SessionStore> otherProcess();
  std::string attempt(const std::string& user, const std::string& password,
                      const std::string& address = {});
  // attempt() presenting `deviceToken`, which a good sign-on replaces with the new one.
  std::string attemptFrom(std::string& deviceToken, const std::string& user,
                          const std::string& password, const std::string& address = {});

  std::unique_ptr<TestDatabase> db_;
  int64_t now_ = 1'700'000'000;
  SignOnSettings settings_;
  HashingPool pool_{2, 16};
  std::unique_ptr<Storage> storage_;

 private:
  SessionLimits limits() const;

  std::unique_ptr<SessionStore> store_;
  std::unique_ptr<Storage> otherStorage_;
};

}  // namespace zuvararu
