// Signing on when the server is too busy to check a password: the connection asks again
// after a short pause and only gives the refusal to the user when the server stays busy.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/remote/AppServer.h"
#include "platform/remote/RemoteConnection.h"

namespace {

constexpr const char* kBusy = "El servidor está ocupado; intente de nuevo.";

// A server that answers its first `busyAnswers` sign-ons as busy, then signs on; or
// refuses them with another reason.
class BusyServer : public AppServer {
 public:
  BusyServer(int busyAnswers, const char* reason, int& signOns)
      : busyAnswers_(busyAnswers), reason_(reason), signOns_(signOns) {}
  SessionInfo signOn(const SignOnRequest&) override {
    if (++signOns_ <= busyAnswers_)
      throw EDatabaseError(UnicodeString::fromUtf8(kBusy), {}, reason_);
    return SessionInfo{"token", "ZUvAraru.ZUvAraruDmr", "{GUID}"};
  }
  void signOff(const std::string&) override {}
  DataPacket getRecords(const std::string&, const std::string&, const UnicodeString&,
                        const std::vector<ParamValue>&) override {
    throw std::logic_error("not asked");
  }
  void applyChange(const std::string&, const std::string&, const ChangeRecord&) override {
    throw std::logic_error("not asked");
  }
  int execute(const std::string&, const std::string&, const UnicodeString&,
              const std::vector<ParamValue>&, const std::string&) override {
    throw std::logic_error("not asked");
  }
  MethodResult callMethod(const std::string&, const MethodCall&) override {
    throw std::logic_error("not asked");
  }

 private:
  int busyAnswers_;
  const char* reason_;
  int& signOns_;
};

TEST(RemoteConnectionSignOn, ABusyServerIsAskedAgainUntilItAnswersOrTheBudgetEnds) {
  const struct {
    const char* name;
    int busyAnswers;
    const char* reason;
    bool connected;
    int signOns;
  } cases[] = {
      {"busy twice, then signed on", 2, refusal_reason::kServerBusy, true, 3},
      {"busy for good", 1000, refusal_reason::kServerBusy, false, 16},
      {"another refusal is not asked again", 1000, "", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int signOns = 0;
    const std::string protocol = std::string("busy-") + c.name;
    RegisterAppServerProtocol(protocol, [&](const std::string&) {
      return std::make_unique<BusyServer>(c.busyAnswers, c.reason, signOns);
    });
    TRemoteConnection connection(nullptr);
    connection.Protocol = UnicodeString::fromUtf8(protocol);
    try {
      connection.Open();
      EXPECT_TRUE(c.connected);
    } catch (const EDatabaseError& error) {
      EXPECT_FALSE(c.connected);
      EXPECT_EQ(error.Message().toUtf8(), kBusy);
    }
    EXPECT_EQ(connection.Connected(), c.connected);
    EXPECT_EQ(signOns, c.signOns);
  }
}

}  // namespace
