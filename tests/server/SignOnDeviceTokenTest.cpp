// Sign-on of a workstation that keeps its device token, on both back-ends: others' failures
// and lock-outs never hold it back, its own failures hold back only itself, a token that is
// forged, another user's or expired counts as none, it hashes on a pool of its own, and a
// user keeps a bounded number of live sessions. Also the lock-out's last second and the
// address blocks the token-less sign-ons count by.

#include <future>

#include "tests/server/SignOnFixture.h"
#include "tests/support/ErrorMessage.h"

namespace zuvararu {

namespace {

class SignOnDeviceTest : public SignOnTest {
 protected:
  // A device token of ANA's workstation, from a good sign-on.
  std::string anasWorkstation() {
    std::string token;
    EXPECT_EQ(attemptFrom(token, "ANA", "clave secreta"), "");
    EXPECT_FALSE(token.empty());
    return token;
  }
  // Fails `user` without a token, from addresses of its own, until it is locked.
  void lockOut(const std::string& user) {
    for (int i = 0; i < settings_.lockFailures; ++i) {
      now_ += settings_.maxDelaySeconds;
      ASSERT_EQ(attempt(user, "mala", "198.51.100." + std::to_string(i + 1)), kBadLogin) << i;
    }
    ASSERT_EQ(attempt(user, "clave secreta"), kLocked);
  }
};

TEST_P(SignOnDeviceTest, OthersFailuresNeverLockOutAWorkstationWithItsToken) {
  std::string token = anasWorkstation();
  lockOut("ANA");
  EXPECT_EQ(attemptFrom(token, "ANA", "clave secreta", "198.51.100.1"), "");
  EXPECT_EQ(attemptFrom(token, "ANA", "clave secreta"), "") << "the renewed token works too";
  EXPECT_EQ(attempt("ANA", "clave secreta"), kLocked) << "a workstation without one stays out";
}

TEST_P(SignOnDeviceTest, AWorkstationsOwnFailuresHoldBackThatWorkstationOnly) {
  std::string token = anasWorkstation();
  const std::string good = token;
  for (int i = 0; i < settings_.userFreeFailures; ++i)
    ASSERT_EQ(attemptFrom(token, "ANA", "mala"), kBadLogin) << i;
  EXPECT_EQ(token, good) << "a failure gives no new token";
  EXPECT_EQ(attemptFrom(token, "ANA", "clave secreta"), kThrottled);
  EXPECT_EQ(attempt("ANA", "clave secreta"), "") << "the user is not held back elsewhere";
  std::string other = anasWorkstation();
  EXPECT_EQ(attemptFrom(other, "ANA", "clave secreta"), "") << "nor is another workstation";
  for (int i = settings_.userFreeFailures; i < settings_.lockFailures; ++i) {
    now_ += settings_.maxDelaySeconds;
    ASSERT_EQ(attemptFrom(token, "ANA", "mala"), kBadLogin) << i;
  }
  EXPECT_EQ(attemptFrom(token, "ANA", "clave secreta"), kLocked) << "the workstation is locked";
  EXPECT_EQ(attempt("ANA", "clave secreta"), "") << "the user is not";
}

TEST_P(SignOnDeviceTest, ATokenThatIsNotValidForTheUserCountsAsNone) {
  settings_.lockSeconds = 10 * settings_.deviceTokenSeconds;  // still locked at the end
  const std::string ana = anasWorkstation();
  std::string luis;
  ASSERT_EQ(attemptFrom(luis, "LUIS", "otra"), "");
  const int64_t issuedAt = now_;
  // ANA's device id under LUIS's expiry and tag.
  const std::string swapped = ana.substr(0, ana.find('.')) + luis.substr(luis.find('.'));
  std::string forged = ana;
  forged.back() = forged.back() == '0' ? '1' : '0';
  std::string longer = ana;
  const size_t expiry = ana.find('.') + 1;
  longer.insert(expiry, "1");  // a later expiry under the same tag
  const struct {
    const char* name;
    std::string token;
    int64_t at;
    const char* expected;
  } cases[] = {
      {"its own, on the last second of its life", ana, issuedAt + settings_.deviceTokenSeconds, ""},
      {"its own, a second later", ana, issuedAt + settings_.deviceTokenSeconds + 1, kLocked},
      {"another user's", luis, issuedAt, kLocked},
      {"with its tag changed", forged, issuedAt, kLocked},
      {"with its expiry changed", longer, issuedAt, kLocked},
      {"another device's tag", swapped, issuedAt, kLocked},
      {"not a token", "x.y.z", issuedAt, kLocked},
  };
  lockOut("ANA");
  for (const auto& k : cases) {
    now_ = k.at;
    std::string token = k.token;
    EXPECT_EQ(attemptFrom(token, "ANA", "clave secreta"), k.expected) << k.name;
  }
}

TEST_P(SignOnDeviceTest, AWorkstationWithItsTokenHashesOnAPoolOfItsOwn) {
  const std::string token = anasWorkstation();
  HashingPool strangers(1, 0);  // before the gate, so a failed test still ends its jobs
  HashingPool known(1, 0);
  std::promise<void> release;
  const auto gate = release.get_future().share();
  auto blocker = strangers.trySubmit([gate] { gate.wait(); });
  ASSERT_TRUE(blocker);
  SessionLimits limits;
  limits.clock = [this] { return now_; };
  SessionStore store(*storage_, limits, strangers, &known);
  auto signOn = [&](const std::string& device) {
    return MessageOf([&] { store.signOn(SignOnRequest{{}, "ANA", "clave secreta", {}, device}); });
  };
  EXPECT_EQ(signOn({}), kBusy);
  EXPECT_EQ(signOn(token), "");
  auto knownBlocker = known.trySubmit([gate] { gate.wait(); });
  ASSERT_TRUE(knownBlocker);
  EXPECT_EQ(signOn(token), kBusy);
  release.set_value();
  blocker->get();
  knownBlocker->get();
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_SIGNON_FAILURES"), 0);
}

TEST_P(SignOnDeviceTest, ASignOnOnTheSecondTheLockOutEndsIsAdmitted) {
  // Shorter than the wait its failures would ask, so only the end of the lock-out admits it.
  settings_.lockSeconds = 5;
  lockOut("ANA");
  const int64_t lockedAt = now_;
  now_ = lockedAt + settings_.lockSeconds - 1;
  EXPECT_EQ(attempt("ANA", "clave secreta"), kLocked) << "the second before";
  now_ += 1;
  EXPECT_EQ(attempt("ANA", "clave secreta"), "") << "the last second of the lock-out";
  // Failures after the end start a new run, which locks again.
  lockOut("ANA");
}

TEST_P(SignOnDeviceTest, AFailureOnTheSecondTheLockOutEndsStartsARunThatLocksAgain) {
  lockOut("ANA");
  now_ += settings_.lockSeconds - settings_.maxDelaySeconds;  // lockOut() moved it once more
  lockOut("ANA");
}

TEST_P(SignOnDeviceTest, FailuresFromOneAddressBlockHoldBackTheWholeBlock) {
  settings_.addressFreeFailures = 1000;
  settings_.blockFreeFailures = 4;
  const struct {
    const char* name;
    const char* prefix;
    const char* sameBlock;
    const char* otherBlock;
  } cases[] = {
      {"IPv4 by its /24", "192.0.2.", "192.0.2.200", "192.0.3.1"},
      {"IPv6 by its /48", "2001:db8:5::", "2001:db8:5:ffff::1", "2001:db8:6::1"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (int i = 0; i < settings_.blockFreeFailures; ++i)
      ASSERT_EQ(attempt("USUARIO" + std::to_string(i), "mala", k.prefix + std::to_string(i + 1)),
                kBadLogin)
          << i;
    EXPECT_EQ(attempt("LUIS", "otra", k.sameBlock), kThrottled);
    EXPECT_EQ(attempt("LUIS", "otra", k.otherBlock), "");
    now_ += settings_.windowSeconds + 1;
  }
}

TEST_P(SignOnDeviceTest, ASignOnPastTheCapEndsTheUsersOldestSession) {
  settings_.maxSessionsPerUser = 3;
  const std::string luis = store().signOn("LUIS", "otra");
  std::vector<std::string> ana;
  for (int i = 0; i < 5; ++i) {
    now_ += 1;
    ana.push_back(store().signOn("ANA", "clave secreta"));
  }
  const char* const expected[] = {kExpired, kExpired, "", "", ""};
  for (size_t i = 0; i < ana.size(); ++i)
    EXPECT_EQ(MessageOf([&] { store().check(ana[i]); }), expected[i]) << i;
  EXPECT_EQ(MessageOf([&] { store().check(luis); }), "") << "another user's session stays";
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_SESSIONS WHERE USER_CODE = 'ANA'"), 3);
}

TEST_P(SignOnDeviceTest, AnEndedSessionThisProcessFoundValidEndsAtOnce) {
  settings_.maxSessionsPerUser = 1;
  const std::string first = store().signOn("ANA", "clave secreta");
  ASSERT_EQ(MessageOf([&] { store().check(first); }), "");
  const std::string second = store().signOn("ANA", "clave secreta");  // in the same second
  EXPECT_EQ(MessageOf([&] { store().check(first); }), kExpired);
  EXPECT_EQ(MessageOf([&] { store().check(second); }), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, SignOnDeviceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
