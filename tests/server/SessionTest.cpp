// Sign-on, session time-outs, sessions shared by two servers on one database, and the
// program links method with its written-back arguments.

#include "server/ServerIdentity.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

// One text for an unknown user and for a wrong password, so the reply does not tell which of the
// two was wrong.
const char* const kBadLogin = "Usuario o contraseña no válidos";
// Expected alike for a session that ran out, one that was signed off and a token that never
// existed.
const char* const kExpired = "La sesión expiró; vuelva a ingresar";

class SessionTest : public ServerTest {
 protected:
  // True when a read with the token raises no message, so a failure of another kind also counts as
  // not working. The read is itself a use of the session: it restarts the idle time, and tests
  // rely on that.
  bool works(const std::string& token) {
    return MessageOf([&] { server_->getRecords(token, "DtsPError", {}, {}); }).empty();
  }
};

TEST_P(SessionTest, WrongUserOrPasswordGetsOneMessage) {
  struct Case {
    const char* user;
    // Covers a wrong password, an empty one, an unknown user with ANA's password, and a known user
    // with somebody else's.
    const char* password;
  } cases[] = {
      {"ANA", "clave"}, {"ANA", ""}, {"NADIE", "clave secreta"}, {"LUIS", "clave secreta"}};
  for (const Case& c : cases)
    EXPECT_EQ(MessageOf([&] { signOn(c.user, c.password); }), kBadLogin) << c.user;
}

TEST_P(SessionTest, SignOnGivesTheServerIdentityAndAFreshToken) {
  const SessionInfo info = server_->signOn(SignOnRequest{"DBYanuva", "ana", "clave secreta"});
  EXPECT_EQ(info.serverName, "ZUvAraru.ZUvAraruDmr");
  EXPECT_EQ(info.serverGuid, kServerGuid);
  EXPECT_EQ(info.token.size(), 64u);
  // SetUp already signed the same user in, so this shows that a second sign-on does not hand out
  // the first token again.
  EXPECT_NE(info.token, token_);
}

TEST_P(SessionTest, IdleAndAbsoluteTimeOuts) {
  now_ += 29 * 60;
  EXPECT_TRUE(works(token_));  // and the idle clock starts again
  // With the step above this makes 24 steps of 29 minutes, 696 in all, still under the 720 of 12
  // hours. Every successful call restarts the idle time, so no step comes near 30 minutes idle.
  // The next step reaches 725 minutes, and only the absolute limit can refuse it.
  for (int i = 0; i < 23; ++i) {
    now_ += 29 * 60;
    EXPECT_TRUE(works(token_)) << i;
  }
  now_ += 29 * 60;  // past 12 hours since sign-on
  EXPECT_EQ(MessageOf([&] { server_->getRecords(token_, "DtsPError", {}, {}); }), kExpired);

  const std::string idle = signOn("ANA", "clave secreta");
  // 1801 seconds after a new sign-on, far from 12 hours, so here the idle limit alone refuses. The
  // call is a method rather than a read, which shows that both check the session.
  now_ += 30 * 60 + 1;
  EXPECT_EQ(MessageOf([&] {
              server_->callMethod(idle, MethodCall{"BuscarPathProgramaArreglo", {}});
            }),
            kExpired);
}

TEST_P(SessionTest, SignedOffAndUnknownTokensAreRefused) {
  server_->signOff(token_);
  EXPECT_EQ(MessageOf([&] { server_->getRecords(token_, "DtsPError", {}, {}); }), kExpired);
  // Has the length of a real token, so it is not refused for its size.
  EXPECT_EQ(MessageOf([&] { server_->getRecords(std::string(64, '0'), "DtsPError", {}, {}); }),
            kExpired);
}

TEST_P(SessionTest, TwoServersShareTheSessionsOfOneDatabase) {
  AppServerOptions options;
  // Both servers need the same clock, since they judge the same sessions by it.
  options.clock = [this] { return now_; };
  auto second = OpenAppServer(db_->url(), options);
  // Two of the three companies: the second server knows not only the session but also whose it is.
  EXPECT_EQ(second->getRecords(token_, "DtsPGnEmpre", {}, {}).rowCount(), 2u);
  EXPECT_TRUE(works(token_));
  second->signOff(token_);
  // The first server found the session valid in this second and takes it so until the
  // second is over; then it asks the database again.
  EXPECT_TRUE(works(token_));
  // One second is enough to end what the first server remembered.
  now_ += 1;
  EXPECT_EQ(MessageOf([&] { server_->getRecords(token_, "DtsPError", {}, {}); }), kExpired);
  EXPECT_EQ(MessageOf([&] { second->getRecords(token_, "DtsPError", {}, {}); }), kExpired);
}

// Unlike a sign-off made on another server, this one takes effect without the clock moving.
TEST_P(SessionTest, ASignOffEndsTheSessionAtOnceOnItsOwnServer) {
  EXPECT_TRUE(works(token_));
  server_->signOff(token_);
  EXPECT_FALSE(works(token_));
}

// Both sessions belong to ANA and were found valid in the same second, so the sign-off must drop
// what is remembered for one token, not for the user.
TEST_P(SessionTest, ASignOffInTheSecondOfUseEndsThatSessionOnly) {
  const std::string other = signOn("ana", "clave secreta");
  EXPECT_TRUE(works(token_));
  EXPECT_TRUE(works(other));
  server_->signOff(token_);
  EXPECT_FALSE(works(token_));
  EXPECT_TRUE(works(other));
  // A token one digit away from a session found valid in this second is no session.
  std::string near = other;
  // Swaps the last character for one that surely differs: a 0 becomes 1, anything else becomes 0.
  // The length stays the same.
  near.back() = near.back() == '0' ? '1' : '0';
  EXPECT_EQ(MessageOf([&] { server_->getRecords(near, "DtsPError", {}, {}); }), kExpired);
}

constexpr const char16_t* kFivePrograms =
    u"\"YNmContr\", \"YBiEmple\", \"YBiFamil\", \"YGnTerce\", \"YNmConce\"";

MethodCall ProgramLinks(const std::string& credentials, const char16_t* programs = kFivePrograms) {
  Variant list = Variant::array(0, 0);
  list.at(0) = Variant(programs);
  return MethodCall{"BuscarPathProgramaArreglo",
                    {list, Variant(UnicodeString::fromUtf8(credentials)), Variant(u"X"),
                     Variant(u"ana"), Variant()}};
}

// One item per program asked about, in its place: a program the user's type may not open,
// or that does not exist, is an empty item, so the caller's labels keep their own links.
TEST_P(SessionTest, ProgramLinksWriteBackTypeCodeAndOneItemPerProgramInRequestOrder) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    const char* credentials;
    const char16_t* programs;
    const char* type;
    const char* links;
  } cases[] = {
      {"every program granted", "ANA", "clave secreta", "ana clave secreta 7A", kFivePrograms, "A",
       "YNmContr=ayuda/contratos.htm,YBiEmple=ayuda/empleados.htm,\"YBiFamil=ayuda/familiares del "
       "empleado.htm\","
       "YGnTerce=ayuda/terceros.htm,YNmConce=ayuda/conceptos.htm"},
      {"a type lacking three programs", "LUIS", "otra", "LUIS otra 8C", kFivePrograms, "C",
       R"(YNmContr=ayuda/contratos.htm,"","",YGnTerce=ayuda/terceros.htm,"")"},
      {"a program that does not exist", "ANA", "clave secreta", "ana clave secreta 7A",
       u"YNoExiste, YNmConce", "A", R"("",YNmConce=ayuda/conceptos.htm)"},
      {"only programs the type lacks", "LUIS", "otra", "LUIS otra 8C", u"\"YBiFamil\"", "C",
       R"("")"},
      {"nothing asked", "LUIS", "otra", "LUIS otra 8C", u"", "C", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MethodResult result =
        server_->callMethod(signOn(c.user, c.password), ProgramLinks(c.credentials, c.programs));
    ASSERT_EQ(result.args.size(), 5u);
    EXPECT_EQ(result.args[2].toString().toUtf8(), c.type);
    EXPECT_EQ(result.args[3].toString().toUtf8(), c.user);
    ASSERT_EQ(result.args[4].type(), VarType::Array);
    EXPECT_EQ(result.args[4].arrayLowBound(), 0);
    EXPECT_EQ(result.args[4].arrayHighBound(), 0);
    EXPECT_EQ(result.args[4].at(0).toString().toUtf8(), c.links);
  }
}

TEST_P(SessionTest, ProgramLinksRefuseAnotherUsersCredentials) {
  // These credentials work in LUIS's own session, so the refusal comes from the mismatch with
  // ANA's token.
  EXPECT_EQ(MessageOf([&] { server_->callMethod(token_, ProgramLinks("LUIS otra 8C")); }),
            "Las credenciales no corresponden a la sesión");
  EXPECT_EQ(MessageOf([&] {
              server_->callMethod(token_, MethodCall{"Borrar", {}});
            }),
            "Método desconocido: Borrar");
}

INSTANTIATE_TEST_SUITE_P(Backends, SessionTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
