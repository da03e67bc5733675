// Checking a typed password: the decoy of an unknown user never lets anyone in, and a
// hash of an older version's weaker parameters is replaced at a good sign-on, on both
// back-ends where the store is involved.

#include <gtest/gtest.h>

#include "server/PasswordHash.h"
#include "tests/server/SignOnFixture.h"

namespace zuvararu {

namespace {

// "clave vieja" as an older version stored it: Argon2id with 8 KiB and one pass.
const char* const kOldHash =
    "$argon2id$v=19$m=8,t=1,p=1$kSbnMKAljA2Bdw8lpJnS0g$QKhMCFsts8Lq4vncIIx1jF6E2IrpUHaCO6gZqahO9eA";

TEST(PasswordCheckTest, OnlyAStoredHashLetsAUserIn) {
  const std::string decoy = HashPassword("señuelo");
  const std::string current = HashPassword("clave");
  struct Case {
    const char* name;
    std::string stored;
    const char* typed;
    bool valid;
    bool upgraded;
  } cases[] = {
      {"an unknown user typing the decoy's password", "", "señuelo", false, false},
      {"an unknown user typing anything else", "", "clave", false, false},
      {"the right password", current, "clave", true, false},
      {"a wrong password", current, "señuelo", false, false},
      {"the right password on an old hash", kOldHash, "clave vieja", true, true},
      {"a wrong password on an old hash", kOldHash, "clave", false, false},
      {"a stored text that is no hash", "texto", "texto", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PasswordCheck check = CheckPassword(c.stored, c.typed, decoy);
    EXPECT_EQ(check.valid, c.valid);
    EXPECT_EQ(!check.upgradedHash.empty(), c.upgraded);
    if (c.upgraded) {
      EXPECT_TRUE(VerifyPassword(check.upgradedHash, c.typed));
      EXPECT_FALSE(PasswordNeedsRehash(check.upgradedHash));
    }
  }
}

class PasswordUpgradeTest : public SignOnTest {
 protected:
  std::string storedHash(const char* user) {
    auto c = storage_->acquire();
    return std::get<std::string>(
        c->run("SELECT PASSWORD_HASH FROM ZR_USERS WHERE USER_CODE = " + c->placeholder(1), {user})
            .rows.at(0)
            .at(0));
  }
};

TEST_P(PasswordUpgradeTest, AnOldHashIsReplacedAtSignOnAndTheNewOneStillLetsTheUserIn) {
  db_->exec(std::string("UPDATE ZR_USERS SET PASSWORD_HASH = '") + kOldHash +
            "' WHERE USER_CODE = 'ANA'");
  const std::string luis = storedHash("LUIS");
  EXPECT_EQ(attempt("ANA", "clave mala"), "Usuario o contraseña no válidos");
  EXPECT_EQ(storedHash("ANA"), kOldHash);
  EXPECT_EQ(attempt("ANA", "clave vieja"), "");
  const std::string upgraded = storedHash("ANA");
  EXPECT_FALSE(PasswordNeedsRehash(upgraded));
  EXPECT_EQ(storedHash("LUIS"), luis);
  now_ += 1;
  EXPECT_EQ(attempt("ANA", "clave vieja"), "");
  EXPECT_EQ(storedHash("ANA"), upgraded);
}

// A session's recent tag is its token's alone: a difference in any byte of two tags tells them
// apart, and so does one byte of two tokens.
TEST(TokenTagTest, TagsAreEqualOnlyWhenEveryByteIs) {
  const std::string token(64, 'c');
  const TokenTag tag = RecentTokenTag(token);
  EXPECT_TRUE(SameTokenTag(tag, tag));
  for (size_t i = 0; i < tag.size(); ++i) {
    SCOPED_TRACE(i);
    TokenTag other = tag;
    other[i] ^= 0x01;
    EXPECT_FALSE(SameTokenTag(tag, other));
    EXPECT_FALSE(SameTokenTag(other, tag));
  }
  std::string last = token;
  last.back() = 'd';
  EXPECT_TRUE(SameTokenTag(RecentTokenTag(token), RecentTokenTag(token)));
  EXPECT_FALSE(SameTokenTag(RecentTokenTag(token), RecentTokenTag(last)));
}

INSTANTIATE_TEST_SUITE_P(Backends, PasswordUpgradeTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
