// The throttle of sign-on on both back-ends: the growing delay after the free failures,
// the lock-out and its end, the admin's unlock, the failures of one address across
// users, what a good password clears, the same answers for an unknown user, and counts
// that every process on the database sees.

#include <future>

#include "server/DatabaseAdmin.h"
#include "tests/server/SignOnFixture.h"
#include "tests/support/ErrorMessage.h"

namespace zuvararu {

namespace {

// One sign-on attempt after moving the clock by `wait` seconds.
struct Step {
  const char* what;
  // Added to the clock before the attempt; 0 keeps it at the same second as the step before.
  int64_t wait;
  const char* user;
  const char* password;
  const char* address;
  const char* expected;
};

class SignOnThrottleTest : public SignOnTest {
 protected:
  // Clock and recorded failures carry over from one step to the next, so a table is one timeline
  // and its rows depend on their order.
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      now_ += s.wait;
      EXPECT_EQ(attempt(s.user, s.password, s.address), s.expected) << s.what;
    }
  }
  // Fails `user` until it is locked, each attempt after the longest wait.
  void failUntilLocked(const std::string& user) {
    // The wait gets each attempt past the growing delay, so its password is judged. The failure
    // that reaches `lockFailures` is itself still answered as a bad login; only the next attempt
    // meets the lock. The whole loop has to fit in `windowSeconds`, or the count would start
    // again.
    for (int i = 0; i < settings_.lockFailures; ++i) {
      now_ += settings_.maxDelaySeconds;
      ASSERT_EQ(attempt(user, "mala"), kBadLogin) << i;
    }
  }
};

TEST_P(SignOnThrottleTest, EachAttemptPastTheFreeFailuresWaitsTwiceAsLong) {
  settings_.maxDelaySeconds = 4;
  // With the third failure at second 0, the waits run 1, 2, 4, 4: bad logins are accepted at
  // seconds 1, 3, 7 and 11, and the good password at 15. Doubling alone would ask for 8 seconds
  // after the sixth failure, but the cap holds it at 4. Refused attempts neither count nor restart
  // the wait: the one at second 2 leaves second 3 open.
  run({
      {"first free failure", 0, "ANA", "mala", "", kBadLogin},
      {"second free failure", 0, "ANA", "mala", "", kBadLogin},
      {"third free failure", 0, "ANA", "mala", "", kBadLogin},
      {"at once after the third, even the right password", 0, "ANA", "clave secreta", "",
       kThrottled},
      {"one second later", 1, "ANA", "mala", "", kBadLogin},
      {"one second after the fourth", 1, "ANA", "mala", "", kThrottled},
      {"two seconds after the fourth", 1, "ANA", "mala", "", kBadLogin},
      {"three seconds after the fifth", 3, "ANA", "mala", "", kThrottled},
      {"four seconds after the fifth", 1, "ANA", "mala", "", kBadLogin},
      {"the wait stays at its cap: three seconds", 3, "ANA", "mala", "", kThrottled},
      {"the wait stays at its cap: four seconds", 1, "ANA", "mala", "", kBadLogin},
      {"another user is not held back", 0, "LUIS", "otra", "", ""},
      {"the right password once the wait is over", 4, "ANA", "clave secreta", "", ""},
  });
}

TEST_P(SignOnThrottleTest, AThrottledAttemptNeverReachesTheHashingPool) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(attempt("ANA", "mala"), kBadLogin);
  HashingPool full(1, 0);  // before the gate, so a failed test still ends its job
  // Destroyed before `full`. A promise that dies unset still makes its shared state ready, which
  // ends the job's wait and lets the pool finish.
  std::promise<void> release;
  auto blocker = full.trySubmit([gate = release.get_future().share()] { gate.wait(); });
  ASSERT_TRUE(blocker);
  SessionLimits limits;
  limits.clock = [this] { return now_; };
  // Shares the storage of store(), so it finds ANA's three failures there.
  SessionStore store(*storage_, limits, full);
  EXPECT_EQ(MessageOf([&] { store.signOn("ANA", "clave secreta"); }), kThrottled);
  // LUIS has no failures and meets the full pool, which proves that ANA's refusal came before any
  // hashing was asked for.
  EXPECT_EQ(MessageOf([&] { store.signOn("LUIS", "otra"); }), kBusy);
  release.set_value();
  blocker->get();
}

TEST_P(SignOnThrottleTest, TenFailuresLockTheUserUntilTheLockOutEnds) {
  failUntilLocked("ANA");
  const int64_t lockedAt = now_;
  run({
      {"the right password while locked", 0, "ANA", "clave secreta", "", kLocked},
      {"another user", 0, "LUIS", "otra", "", ""},
      {"a second before the end", settings_.lockSeconds - 1, "ANA", "clave secreta", "", kLocked},
  });
  // Confirms that the last refusal came one second short of the lock's end, counted from the last
  // failure and not from the attempts refused meanwhile.
  EXPECT_EQ(now_, lockedAt + settings_.lockSeconds - 1);
  run({
      {"at the end", 1, "ANA", "mala", "", kBadLogin},
      {"the failures started again: the second is free", 0, "ANA", "mala", "", kBadLogin},
      {"and the right password works", 0, "ANA", "clave secreta", "", ""},
  });
}

// The unlock goes straight to the database while the store is live, and the clock stands still, so
// it has to lift the delay left by the last failure as well as the lock.
TEST_P(SignOnThrottleTest, AnUnlockLetsTheUserInAtOnce) {
  failUntilLocked("ANA");
  ASSERT_EQ(attempt("ANA", "clave secreta"), kLocked);
  UnlockUser(db_->url(), "ana");
  EXPECT_EQ(attempt("ANA", "clave secreta"), "");
  EXPECT_EQ(MessageOf([&] { UnlockUser(db_->url(), "nadie"); }), "El usuario NADIE no existe");
  EXPECT_NO_THROW(UnlockUser(db_->url(), "luis"));  // nothing to lift
}

// NADIE is locked first and must stay so while ANA's failures move the clock by `lockFailures`
// times `maxDelaySeconds`; `lockSeconds` has to be longer than that.
TEST_P(SignOnThrottleTest, AnUnknownUserGetsTheAnswersOfAWrongPassword) {
  failUntilLocked("NADIE");
  failUntilLocked("ANA");
  for (const char* password : {"mala", "clave secreta"}) {
    EXPECT_EQ(attempt("NADIE", password), kLocked) << password;
    EXPECT_EQ(attempt("ANA", password), kLocked) << password;
  }
}

TEST_P(SignOnThrottleTest, AGoodPasswordForgetsTheUsersFailuresOnly) {
  run({
      {"a failure of ANA from the address", 0, "ANA", "mala", "10.0.0.1", kBadLogin},
      {"another failure of ANA", 0, "ANA", "mala", "10.0.0.1", kBadLogin},
      {"a third one", 0, "ANA", "mala", "10.0.0.1", kBadLogin},
      {"the right password after the wait", 1, "ANA", "clave secreta", "10.0.0.1", ""},
  });
  // Three immediate bad logins are possible only if the good password cleared the earlier three.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt("ANA", "mala", "10.0.0.2"), kBadLogin) << i;
  // The store in use keeps its old settings; only the one made by otherProcess() takes these. LUIS
  // has no failures, so what holds him back is the address, with its three failures still counted.
  // The last was one second ago, hence a first delay of 10 seconds, which cannot have run out yet.
  settings_.addressFreeFailures = 3;
  settings_.firstDelaySeconds = 10;
  EXPECT_EQ(MessageOf([&] { otherProcess()->signOn("LUIS", "otra", "10.0.0.1"); }), kThrottled);
}

TEST_P(SignOnThrottleTest, OneAddressIsHeldBackAcrossUsers) {
  struct Case {
    const char* name;
    const char* address;
    const char* sameClient;
    const char* otherClient;
  } cases[] = {
      {"IPv4", "192.0.2.7", "192.0.2.7", "192.0.2.8"},
      {"IPv4 written as IPv6", "::ffff:198.51.100.7", "198.51.100.7", "198.51.100.8"},
      {"IPv6 by its /64 network", "2001:db8:0:1::7", "2001:db8:0:1:ffff::1", "2001:db8:0:2::7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each name fails once, so no user's own count can cause the refusal that follows.
    for (int i = 0; i < settings_.addressFreeFailures; ++i)
      ASSERT_EQ(attempt("USUARIO" + std::to_string(i), "mala", c.address), kBadLogin) << i;
    EXPECT_EQ(attempt("ANA", "clave secreta", c.sameClient), kThrottled);
    EXPECT_EQ(attempt("ANA", "clave secreta", c.otherClient), "");
    // Lets this case's failures expire, since the next case uses the same user names.
    now_ += settings_.windowSeconds + 1;
  }
}

TEST_P(SignOnThrottleTest, FailuresOlderThanTheWindowCountNoMore) {
  // The window is measured from the first failure of a run, and the run expires as a whole. One
  // second past it, three more failures are accepted before the wait; had the failure of a second
  // earlier still counted, only two would be.
  run({
      {"first", 0, "ANA", "mala", "", kBadLogin},
      {"second", 0, "ANA", "mala", "", kBadLogin},
      {"third, exactly one window after the first", settings_.windowSeconds, "ANA", "mala", "",
       kBadLogin},
      {"still counted with the first", 0, "ANA", "mala", "", kThrottled},
      {"past the window of the first", 1, "ANA", "mala", "", kBadLogin},
      {"a new run: its second failure is free", 0, "ANA", "mala", "", kBadLogin},
      {"its third", 0, "ANA", "mala", "", kBadLogin},
      {"and then the wait", 0, "ANA", "mala", "", kThrottled},
  });
}

TEST_P(SignOnThrottleTest, EveryProcessOnTheDatabaseSeesTheFailures) {
  std::unique_ptr<SessionStore> other = otherProcess();
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(MessageOf([&] { other->signOn("ANA", "mala", "203.0.113.5"); }), kBadLogin);
  EXPECT_EQ(attempt("ANA", "clave secreta", "203.0.113.9"), kThrottled);
  now_ += 1;
  EXPECT_EQ(attempt("ANA", "clave secreta", "203.0.113.9"), "");
  // Limited to the user's rows because a good password leaves the address's failures in place.
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_SIGNON_FAILURES WHERE SUBJECT_KIND = 'U'"), 0);
}

TEST_P(SignOnThrottleTest, AFullHashingPoolRefusesAtOnceAndCountsNoFailure) {
  // One job runs and one waits, so the sign-on's own job is the third and finds no room.
  HashingPool full(1, 1);  // before the gate, so a failed test still ends its jobs
  std::promise<void> release;
  const auto gate = release.get_future().share();
  auto running = full.trySubmit([gate] { gate.wait(); });
  auto waiting = full.trySubmit([gate] { gate.wait(); });
  ASSERT_TRUE(running && waiting);
  SessionLimits limits;
  limits.clock = [this] { return now_; };
  SessionStore store(*storage_, limits, full);
  EXPECT_EQ(MessageOf([&] { store.signOn("ANA", "mala", "192.0.2.1"); }), kBusy);
  // Counts every row, so neither the user nor the address was charged for the refusal.
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_SIGNON_FAILURES"), 0);
  release.set_value();
  // Both jobs must be over before the last attempt, or it could still find the pool full.
  running->get();
  waiting->get();
  EXPECT_EQ(MessageOf([&] { store.signOn("ANA", "clave secreta", "192.0.2.1"); }), "");
}

// Runs each test once per back-end and ends its name with the value, as in "/sqlite".
INSTANTIATE_TEST_SUITE_P(Backends, SignOnThrottleTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
