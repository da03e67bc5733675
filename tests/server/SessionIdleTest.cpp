// The idle limit of sessions on both back-ends: its boundary second, and the clean-up at
// sign-on, which removes expired sessions only, whoever they belong to.

#include "tests/server/SignOnFixture.h"
#include "tests/support/ErrorMessage.h"

namespace zuvararu {

namespace {

class SessionIdleTest : public SignOnTest {
 protected:
  bool valid(const std::string& token) {
    return MessageOf([&] { store().check(token); }).empty();
  }
  const int64_t idle_ = SessionLimits{}.idleSeconds;
};

TEST_P(SessionIdleTest, ASessionIdleForExactlyTheLimitIsStillValid) {
  struct Case {
    const char* name;
    int64_t idle;
    bool signOnBetween;  // another user's sign-on cleans up first
    bool valid;
  } cases[] = {
      {"idle for the limit", 0, false, true},
      {"idle for the limit, after a clean-up", 0, true, true},
      {"a second past the limit", 1, false, false},
      {"a second past the limit, after a clean-up", 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string token = store().signOn("ANA", "clave secreta");
    now_ += idle_ + c.idle;
    if (c.signOnBetween) store().signOn("LUIS", "otra");
    EXPECT_EQ(valid(token), c.valid);
    now_ += 1;
  }
}

TEST_P(SessionIdleTest, SigningOnKeepsAnotherUsersSessionInUseLongerThanTheIdleLimit) {
  const std::string luis = store().signOn("LUIS", "otra");
  for (int i = 0; i < 4; ++i) {
    now_ += idle_;
    ASSERT_TRUE(valid(luis)) << i;
  }
  now_ += idle_ - 1;
  const std::string ana = store().signOn("ANA", "clave secreta");
  EXPECT_TRUE(valid(luis));
  EXPECT_TRUE(valid(ana));
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionIdleTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
