// The request ids of a remote dataset's changes, on the embedded server wrapped so that it
// loses the answer of a change it has stored: the id of a change whose answer was lost stays
// for the next post of the same record, which the server then answers without storing it
// again; a definite answer and every new change take a new id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/remote/RemoteDataSet.h"
#include "server/embedded/EmbeddedProtocol.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

namespace {

const char* const kLost = "Se perdió la conexión con el servidor de aplicaciones";
const char* const kTaken = "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";

// The embedded server with the id of every write recorded; `loseNext` loses the answer of
// the next write after the server has stored it.
class LosingAppServer : public AppServer {
 public:
  explicit LosingAppServer(std::unique_ptr<AppServer> inner) : inner_(std::move(inner)) {}

  SessionInfo signOn(const SignOnRequest& request) override { return inner_->signOn(request); }
  void signOff(const std::string& token) override { inner_->signOff(token); }
  DataPacket getRecords(const std::string& token, const std::string& provider,
                        const UnicodeString& commandText,
                        const std::vector<ParamValue>& params) override {
    return inner_->getRecords(token, provider, commandText, params);
  }
  void applyChange(const std::string& token, const std::string& provider,
                   const ChangeRecord& change) override {
    ids.push_back(change.requestId);
    inner_->applyChange(token, provider, change);
    loseIfAsked();
  }
  int execute(const std::string& token, const std::string& provider,
              const UnicodeString& commandText, const std::vector<ParamValue>& params,
              const std::string& requestId) override {
    ids.push_back(requestId);
    const int rows = inner_->execute(token, provider, commandText, params, requestId);
    loseIfAsked();
    return rows;
  }
  MethodResult callMethod(const std::string& token, const MethodCall& call) override {
    return inner_->callMethod(token, call);
  }

  std::vector<std::string> ids;  // of every write, in order
  bool loseNext = false;

 private:
  void loseIfAsked() {
    if (!loseNext) return;
    loseNext = false;
    throw EConnectionLost(UnicodeString::fromUtf8(kLost));
  }
  std::unique_ptr<AppServer> inner_;
};

LosingAppServer* gLosing = nullptr;

class RemoteDataSetRequestId : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    zuvararu::embedded::RegisterEmbeddedProtocol();
    RegisterAppServerProtocol("losing", [](const std::string& path) {
      auto server = std::make_unique<LosingAppServer>(CreateAppServer("local", path));
      gLosing = server.get();
      return server;
    });
    connection_.Protocol = u"losing";
    connection_.Server = UnicodeString::fromUtf8(db_.url().substr(std::string("sqlite:").size()));
    connection_.User = u"DEMO";
    connection_.Password = u"demo";
    connection_.Open();
    plans_.setRemoteServer(&connection_);
    plans_.setProviderName(u"DtsPNmPledu");
    plans_.setCommandText(
        u"SELECT COD_EMPR, RMT_PLED, COD_EMPL, COD_CONC, VAL_PLAN, FEC_PAGO FROM NM_PLEDU"
        u" WHERE COD_EMPR = 1 AND RMT_PLED >= "
        u"9000 ORDER BY RMT_PLED");
    plans_.Open();
  }
  void TearDown() override {
    plans_.Close();
    connection_.Close();
    gLosing = nullptr;
  }

  LosingAppServer& server() { return *gLosing; }
  const std::string& lastId() { return server().ids.back(); }
  void type(int number, double amount) {
    plans_.FieldByName("COD_EMPR")->setAsInteger(1);
    plans_.FieldByName("RMT_PLED")->setAsInteger(number);
    plans_.FieldByName("VAL_PLAN")->setAsFloat(amount);
    plans_.FieldByName("COD_EMPL")->setAsFloat(11000000);
    plans_.FieldByName("COD_CONC")->setAsInteger(500);
    plans_.FieldByName("FEC_PAGO")->setAsDateTime(45383.0);
  }
  // Posts, losing the answer after the server stored the change.
  void postLosingTheAnswer() {
    server().loseNext = true;
    EXPECT_EQ(MessageOf([&] { plans_.Post(); }), kLost);
  }
  int64_t stored(int number) {
    return db_
        .scalar("SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED = " +
                std::to_string(number))
        .value_or(-1);
  }

  TestDatabase db_{"sqlite"};
  TRemoteConnection connection_{nullptr};
  TRemoteDataSet plans_{nullptr};
};

TEST_F(RemoteDataSetRequestId, APostAfterALostAnswerRepeatsTheIdAndIsStoredOnce) {
  plans_.Append();
  type(9100, 5);
  postLosingTheAnswer();
  EXPECT_EQ(plans_.State(), TDataSetState::dsInsert);
  EXPECT_EQ(plans_.FieldByName("VAL_PLAN")->AsFloat(), 5);
  const std::string first = lastId();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(plans_.RequestId(), first);
  plans_.Post();
  EXPECT_EQ(lastId(), first);
  EXPECT_EQ(stored(9100), 1);
  EXPECT_NE(plans_.RequestId(), first);
  // An edit whose answer was lost, posted again.
  plans_.Edit();
  plans_.FieldByName("VAL_PLAN")->setAsFloat(6);
  postLosingTheAnswer();
  const std::string edit = lastId();
  EXPECT_NE(edit, first);
  plans_.Post();
  EXPECT_EQ(lastId(), edit);
  EXPECT_EQ(db_.scalar("SELECT CAST(VAL_PLAN AS INTEGER) FROM NM_PLEDU WHERE COD_EMPR = 1 AND "
                       "RMT_PLED = 9100"),
            6);
}

// After each step, the next change goes under a new id.
TEST_F(RemoteDataSetRequestId, ADefiniteAnswerOrANewChangeTakesANewId) {
  struct Case {
    const char* name;
    std::function<void()> step;  // ends with a change sent, its id the last one
    std::function<void()> next;  // sends the next change
  };
  int number = 9200;
  const Case cases[] = {
      {"a stored insert, then an edit",
       [&] {
         plans_.Append();
         type(++number, 1);
         plans_.Post();
       },
       [&] {
         plans_.Edit();
         plans_.FieldByName("VAL_PLAN")->setAsFloat(2);
         plans_.Post();
       }},
      {"a refused insert, posted again with another number",
       [&] {
         plans_.Append();
         type(9201, 1);  // the number the first case stored
         EXPECT_EQ(MessageOf([&] { plans_.Post(); }), kTaken);
       },
       [&] {
         type(++number, 1);
         plans_.Post();
       }},
      {"a lost insert, cancelled, then a new record",
       [&] {
         plans_.Append();
         type(++number, 1);
         postLosingTheAnswer();
         plans_.Cancel();
       },
       [&] {
         plans_.Append();
         type(++number, 1);
         plans_.Post();
       }},
      {"a lost deletion, then the deletion of another row",
       [&] {
         plans_.Last();
         server().loseNext = true;
         EXPECT_EQ(MessageOf([&] { plans_.Delete(); }), kLost);
       },
       [&] {
         plans_.First();
         plans_.Delete();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.step();
    const std::string before = lastId();
    c.next();
    EXPECT_NE(lastId(), before);
  }
}

TEST_F(RemoteDataSetRequestId, ADeletionWhoseAnswerWasLostIsRepeatedUnderItsId) {
  for (int number : {9300, 9301}) {
    plans_.Append();
    type(number, 1);
    plans_.Post();
  }
  plans_.Last();
  const int number = plans_.FieldByName("RMT_PLED")->AsInteger();
  const int rows = plans_.RecordCount();
  server().loseNext = true;
  EXPECT_EQ(MessageOf([&] { plans_.Delete(); }), kLost);
  EXPECT_EQ(plans_.RecordCount(), rows);
  const std::string lost = lastId();
  plans_.Delete();
  EXPECT_EQ(lastId(), lost);
  EXPECT_EQ(plans_.RecordCount(), rows - 1);
  EXPECT_EQ(stored(number), 0);
}

TEST_F(RemoteDataSetRequestId, EachExecuteTakesAnIdOfItsOwn) {
  TRemoteDataSet work(nullptr);
  work.setRemoteServer(&connection_);
  work.setProviderName(u"DtsPTrabajo");
  work.setCommandText(
      u"UPDATE GN_CORMT SET RMT_MAXI = 1000 WHERE COD_EMPR = 1 AND NOM_TABL = 'NM_PLEDU'");
  EXPECT_EQ(work.Execute(), 1);
  const std::string first = lastId();
  EXPECT_EQ(first.size(), 32u);
  work.setCommandText(
      u"UPDATE GN_CORMT SET RMT_MAXI = 1001 WHERE COD_EMPR = 1 AND NOM_TABL = 'NM_PLEDU'");
  EXPECT_EQ(work.Execute(), 1);
  EXPECT_NE(lastId(), first);
}

}  // namespace
