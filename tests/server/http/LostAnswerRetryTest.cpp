// The HTTP client after a lost answer: the real server on a demo database behind a proxy
// that loses the answers of its first connections. A call is sent again, the same request
// under the same id over a new connection, a bounded number of times; the server stores a
// write once however many copies reached it, and only when every try was lost does the
// caller get the single connection error.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/remote/AppServer.h"
#include "platform/remote/http/HttpAppServer.h"
#include "server/AppServerCore.h"
#include "server/DatabaseAdmin.h"
#include "server/http/HttpServer.h"
#include "tests/server/http/AnswerDroppingProxy.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

using yanuva::transport::HttpAppServer;
using yanuva::transport::HttpClientOptions;

namespace {

using enum TFieldType;

const char* const kLost = "Se perdió la conexión con el servidor de aplicaciones";
constexpr int kTries = 3;

ChangeRecord PlanInsert(int number, const std::string& id) {
  return ChangeRecord{ChangeKind::Insert,
                      {{"COD_EMPR", ftSmallint},
                       {"RMT_PLED", ftInteger},
                       {"COD_EMPL", ftFloat},
                       {"COD_CONC", ftSmallint},
                       {"VAL_PLAN", ftFloat},
                       {"FEC_PAGO", ftDateTime}},
                      {},
                      {Variant(int16_t{1}), Variant(int32_t{number}), Variant(11000000.0),
                       Variant(int16_t{500}), Variant(7.0), Variant::fromDateTime(45383.0)},
                      id};
}

class LostAnswerRetry : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    InitializeDatabase(db_.url(), true);
    app_ = OpenAppServer(db_.url());
    server_ = std::make_unique<HttpServer>(*app_, HttpServerOptions{}, log_);
    token_ = app_->signOn({"", "DEMO", "demo"}).token;
  }
  // A client through a proxy that loses the answers of its first `dropped` connections.
  std::unique_ptr<HttpAppServer> clientLosing(int dropped) {
    proxy_ = std::make_unique<AnswerDroppingProxy>(server_->port(), dropped);
    HttpClientOptions options;
    options.server = "127.0.0.1:" + std::to_string(proxy_->port());
    options.tries = kTries;
    options.retryPauseMs = 5;
    return std::make_unique<HttpAppServer>(options);
  }
  int64_t plans(int number) const {
    return db_
        .scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = " +
                std::to_string(number))
        .value_or(-1);
  }
  int64_t counter() const {
    return db_.scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 1 AND NOM_TABL = 'NM_PLEDU'")
        .value_or(-1);
  }

  TestDatabase db_{"sqlite"};
  std::unique_ptr<AppServer> app_;
  RequestLog log_{[](const std::string&) {}};
  std::unique_ptr<HttpServer> server_;
  std::unique_ptr<AnswerDroppingProxy> proxy_;
  std::string token_;
};

TEST_F(LostAnswerRetry, AWriteIsSentAgainOverANewConnectionAndStoredOnce) {
  const UnicodeString update =
      u" UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI \r\n WHERE COD_EMPR = 1\r\n AND NOM_TABL = "
      u"'NM_PLEDU'\r\n";
  const int first = static_cast<int>(counter()) + 1;
  struct Case {
    const char* name;
    int dropped;
    std::function<void(AppServer&, int)> send;  // the case's request for number `n`
    std::function<int64_t(int)> stored;
  };
  const Case cases[] = {
      {"a plan insert, one answer lost", 1,
       [&](AppServer& s, int n) {
         s.applyChange(token_, "DtsPNmPledu", PlanInsert(n, "insert-" + std::to_string(n)));
       },
       [&](int n) { return plans(n); }},
      {"a plan insert, two answers lost", 2,
       [&](AppServer& s, int n) {
         s.applyChange(token_, "DtsPNmPledu", PlanInsert(n, "insert-" + std::to_string(n)));
       },
       [&](int n) { return plans(n); }},
      {"a counter update, two answers lost", 2,
       [&](AppServer& s, int n) {
         EXPECT_EQ(
             s.execute(token_, "DtsPTrabajo", update, {{"RMTMAXI", ftInteger, Variant(int32_t{n})}},
                       "counter-" + std::to_string(n)),
             1);
       },
       [&](int n) { return counter() == n ? 1 : 0; }},
  };
  int number = first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++number;
    auto client = clientLosing(c.dropped);
    EXPECT_EQ(MessageOf([&] { c.send(*client, number); }), "");
    EXPECT_EQ(c.stored(number), 1);
    EXPECT_EQ(proxy_->connections(), c.dropped + 1);
  }
}

TEST_F(LostAnswerRetry, WhenEveryTryIsLostTheCallerGetsOneErrorAndMaySendAgain) {
  auto client = clientLosing(kTries);
  const ChangeRecord plan = PlanInsert(8001, "lost-every-time");
  try {
    client->applyChange(token_, "DtsPNmPledu", plan);
    ADD_FAILURE() << "answered";
  } catch (const EConnectionLost& e) {
    EXPECT_EQ(e.Message().toUtf8(), kLost);
  }
  EXPECT_EQ(proxy_->connections(), kTries);
  EXPECT_EQ(plans(8001), 1);
  // The clerk posts again: the same request under the same id, answered as stored.
  EXPECT_EQ(MessageOf([&] { client->applyChange(token_, "DtsPNmPledu", plan); }), "");
  EXPECT_EQ(plans(8001), 1);
}

TEST_F(LostAnswerRetry, AReadIsSentAgainAndAWriteWithoutIdIsNot) {
  auto client = clientLosing(1);
  const DataPacket counter = client->getRecords(token_, "DtsPGnCormt", {},
                                                {{"CODEMPR", ftSmallint, Variant(int16_t{1})},
                                                 {"NOMTABL", ftString, Variant(u"'NM_PLEDU'")}});
  EXPECT_EQ(counter.rowCount(), 1u);
  EXPECT_EQ(proxy_->connections(), 2);
  auto once = clientLosing(1);
  EXPECT_EQ(MessageOf([&] { once->applyChange(token_, "DtsPNmPledu", PlanInsert(8002, {})); }),
            kLost);
  EXPECT_EQ(proxy_->connections(), 1);
  EXPECT_EQ(plans(8002), 1);
}

}  // namespace

}  // namespace zuvararu::http
