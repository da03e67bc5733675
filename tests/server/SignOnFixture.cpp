#include "tests/server/SignOnFixture.h"

#include "server/DatabaseAdmin.h"
#include "tests/support/ErrorMessage.h"

namespace zuvararu {

void SignOnTest::SetUp() {
  db_ = std::make_unique<TestDatabase>(GetParam());
  InitializeDatabase(db_->url(), false);
  AddUser(db_->url(), "ana", "A", {}, "clave secreta");
  AddUser(db_->url(), "luis", "C", {}, "otra");
  storage_ = OpenStorage(db_->url());
}

SessionLimits SignOnTest::limits() const {
  SessionLimits limits;
  // Reads `now_` at each call, so moving it reaches stores already made.
  limits.clock = [this] { return now_; };
  limits.signOn = settings_;
  return limits;
}

SessionStore& SignOnTest::store() {
  if (!store_) store_ = std::make_unique<SessionStore>(*storage_, limits(), pool_);
  return *store_;
}

std::unique_ptr<SessionStore> SignOnTest::otherProcess() {
  if (!otherStorage_) otherStorage_ = OpenStorage(db_->url());
  return std::make_unique<SessionStore>(*otherStorage_, limits(), pool_);
}

std::string SignOnTest::attempt(const std::string& user, const std::string& password,
                                const std::string& address) {
  return MessageOf([&] { store().signOn(user, password, address); });
}

std::string SignOnTest::attemptFrom(std::string& deviceToken, const std::string& user,
                                    const std::string& password, const std::string& address) {
  return MessageOf([&] {
    deviceToken =
        store().signOn(SignOnRequest{{}, user, password, address, deviceToken}).deviceToken;
  });
}

}  // namespace zuvararu
