// Clients that ask for large answers and never read them, against the real `serve` process
// on SQLite: the server holds no more of their answers than its budget for unread answers,
// answers the others meanwhile (a large answer past the budget with 503 and its text), and
// frees an unread answer with its connection once the client has had its time to read it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/protocol/Messages.h"
#include "tests/server/http/DemoSignOn.h"
#include "tests/server/http/DemoSqlite.h"
#include "tests/server/http/LoopbackClient.h"
#include "tests/server/http/RawHttp.h"

namespace zuvararu::http {

namespace {

using namespace std::chrono_literals;
namespace protocol = yanuva::protocol;

constexpr const char* kAnswersPending =
    "El servidor tiene demasiadas respuestas pendientes de entrega; intente de nuevo en unos "
    "segundos.";
// Companies whose report logo is 1 MiB, all permitted to the demo user: the company list
// (DtsPGnEmpre) then answers with 25 MiB of logos, about 34 MB once encoded.
constexpr int kLargeCompanies = 25;
constexpr int kLogoBytes = 1 << 20;
constexpr int64_t kMiB = 1024 * 1024;

class AnswersInFlightServe : public ::testing::Test {
 protected:
  void SetUp() override { addLargeCompanies(); }

  void start(const std::vector<std::string>& extra) {
    server_ = demo_.serve(extra);
    ASSERT_NE(demo_.port(), 0) << server_->log();
    token_ = signOn();
  }

  void addLargeCompanies() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(demo_.file().c_str(), &db), SQLITE_OK);
    const std::string logo(kLogoBytes, 'L');
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kLargeCompanies; ++i) {
      const int company = 100 + i;
      sqlite3_stmt* insert = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO GN_EMPRE VALUES (?, 'Empresa grande', 'EG', '900', ?)",
                         -1, &insert, nullptr);
      sqlite3_bind_int(insert, 1, company);
      sqlite3_bind_blob(insert, 2, logo.data(), kLogoBytes, SQLITE_STATIC);
      EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
      sqlite3_finalize(insert);
      const std::string grant =
          "INSERT INTO ZR_USER_COMPANIES VALUES ('DEMO', " + std::to_string(company) + ")";
      EXPECT_EQ(sqlite3_exec(db, grant.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  RawHttp::Answer post(const std::string& call, const std::string& body,
                       const std::string& token = {}) {
    return raw_.call(demo_.port(), call, body, token);
  }

  std::string signOn() { return DemoSessionToken(raw_, demo_.port()); }

  static std::string companyList() {
    return protocol::encodeStatementRequest("DtsPGnEmpre", UnicodeString(), {});
  }

  // The raw request for the company list, as a client that will not read the answer sends it.
  std::string companyListRequest() const {
    const std::string body = companyList();
    return "POST /api/v1/getRecords HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token_ +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

  // `count` connections from 127.0.0.3 that each ask for the company list and read nothing.
  std::vector<std::unique_ptr<LoopbackClient>> nonReaders(int count) {
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    for (int i = 0; i < count; ++i) {
      clients.push_back(std::make_unique<LoopbackClient>("127.0.0.3", demo_.port()));
      EXPECT_TRUE(clients.back()->send(companyListRequest())) << "client " << i;
    }
    return clients;
  }

  // A field of the server's /proc status in bytes ("VmRSS", "VmHWM").
  int64_t memory(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(server_->pid()) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.starts_with(field + ":")) return std::stoll(line.substr(field.size() + 1)) * 1024;
    return -1;
  }

  // The server's resident bytes once the answers under way are done: when they have not
  // changed by more than 1 MiB in a second.
  int64_t settledMemory() const {
    int64_t last = memory("VmRSS");
    for (int steady = 0, sample = 0; steady < 5 && sample < 100; ++sample) {
      std::this_thread::sleep_for(200ms);
      const int64_t now = memory("VmRSS");
      steady = std::abs(now - last) < kMiB ? steady + 1 : 0;
      last = now;
    }
    return last;
  }

  // The message of an error answer.
  static std::string messageOf(const RawHttp::Answer& answer) {
    try {
      return nlohmann::json::parse(answer.body).at("error").at("message").get<std::string>();
    } catch (const std::exception&) {
      return answer.body.substr(0, 200);
    }
  }

  // Asks for the company list until it gets `status` (true) or `wait` passes, calling
  // `meanwhile` between tries; a 503 must be the one for unread answers.
  bool companyListGets(
      long status, std::chrono::milliseconds wait, const std::function<void()>& meanwhile = [] {}) {
    for (auto until = std::chrono::steady_clock::now() + wait;
         std::chrono::steady_clock::now() < until;) {
      RawHttp::Answer answer = post("getRecords", companyList(), token_);
      if (answer.status == 503) {
        EXPECT_EQ(messageOf(answer), kAnswersPending);
      }
      if (answer.status == status) return true;
      meanwhile();
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  DemoSqlite demo_;
  std::unique_ptr<ServeProcess> server_;
  RawHttp raw_{30000};
  std::string token_;
};

TEST_F(AnswersInFlightServe, SixtyClientsThatNeverReadHoldNoMoreThanTheBudget) {
  constexpr int64_t kBudget = 128 * kMiB;
  start({"--answer-memory", std::to_string(kBudget / kMiB)});
  // The server at work before: one company list answered and read.
  ASSERT_EQ(post("getRecords", companyList(), token_).status, 200);
  const int64_t before = memory("VmRSS");
  auto clients = nonReaders(60);
  // Each answer is built in full before it is held or refused: a slow build takes a while.
  EXPECT_TRUE(companyListGets(503, 120s));
  const int64_t held = settledMemory();
  EXPECT_LE(held - before, kBudget + 64 * kMiB);
  // The others are still answered: a sign-on, the health check and a short look-up.
  EXPECT_FALSE(signOn().empty());
  EXPECT_EQ(
      raw_.send("GET", "http://127.0.0.1:" + std::to_string(demo_.port()) + "/health", "").status,
      200);
  EXPECT_EQ(post("getRecords", protocol::encodeStatementRequest("DtsPGnUempr", UnicodeString(), {}),
                 token_)
                .status,
            200);
}

// How a client that does not read its answer in time goes about it.
struct SlowReader {
  const char* name;
  size_t bytesPerTry;  // read between the other client's tries; 0: nothing ever
};

void PrintTo(const SlowReader& reader, std::ostream* out) { *out << reader.name; }

class UnreadAnswerServe : public AnswersInFlightServe,
                          public ::testing::WithParamInterface<SlowReader> {};

// The budget holds one company list; the reader's is freed at the answer time limit, however
// often it reads a little (which holds libmicrohttpd's idle time-out off).
TEST_P(UnreadAnswerServe, IsFreedWithItsConnectionAtTheAnswerTimeLimit) {
  // The time limit is longer than a slow build takes to make the second answer.
  start({"--answer-memory", "64", "--answer-timeout", "8"});
  LoopbackClient reader("127.0.0.3", demo_.port());
  ASSERT_TRUE(reader.send(companyListRequest()));
  // Its answer is held before another is asked for.
  ASSERT_EQ(reader.peek(12, 10s), "HTTP/1.1 200");
  ASSERT_TRUE(companyListGets(503, 30s));
  const auto read = [&] { reader.receive(GetParam().bytesPerTry); };
  EXPECT_TRUE(companyListGets(200, 30s, read));
  EXPECT_NE(server_->log().find(
                "aviso http: se cerró una conexión de 127.0.0.3 que no leyó su respuesta en 8 s"),
            std::string::npos)
      << server_->log();
}

INSTANTIATE_TEST_SUITE_P(Readers, UnreadAnswerServe,
                         ::testing::Values(SlowReader{"NeverReads", 0},
                                           SlowReader{"ReadsALittleNowAndThen", 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zuvararu::http
