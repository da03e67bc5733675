#pragma once
// DemoSignOn: the demo user's sign-on as raw HTTP, for tests against a serve process on a
// demo database. Thread rule: as RawHttp.

#include <gtest/gtest.h>

#include <string>

#include "platform/protocol/AnswerBody.h"
#include "tests/server/http/RawHttp.h"

inline const std::string kDemoSignOn = R"({"alias":"ZUVARARU","user":"DEMO","password":"demo"})";

// The session token of a sign-on as the demo user on loopback `port`; empty, and a failure
// of the test, when it is refused.
inline std::string DemoSessionToken(RawHttp& http, int port) {
  RawHttp::Answer answer = http.call(port, "signOn", kDemoSignOn);
  EXPECT_EQ(answer.status, 200) << answer.body;
  return answer.status == 200 ? yanuva::protocol::AnswerBody(answer.body).session().token : "";
}
