// The limits on one request, at their edges, through the real `serve` process on SQLite and
// raw sockets: a body of exactly the size limit is served and one byte more refused, with a
// length announced or sent in chunks; the request time limit bounds receiving a request
// only: an answer that takes the server longer than the limit still arrives; and the
// connection limit holds while no connection is idle.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/http/DemoSqlite.h"
#include "tests/server/http/LoopbackClient.h"

namespace zuvararu::http {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr size_t kBodyLimit = 8 * 1024 * 1024;  // the server's
const std::string kSignOnStart = R"({"alias":"ZUVARARU","user":"DEMO","password":"demo")";

// A sign-on of exactly `bytes` bytes: blanks before its closing brace.
std::string SignOnBody(size_t bytes) {
  return kSignOnStart + std::string(bytes - kSignOnStart.size() - 1, ' ') + "}";
}

std::string WithLength(const std::string& body) {
  return "POST /api/v1/signOn HTTP/1.1\r\nHost: x\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The length alone, as a client asking whether to send the body does (libcurl for bodies
// over 1 MiB): a body refused from its length is then never sent.
std::string LengthAnnounced(const std::string& body) {
  return "POST /api/v1/signOn HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n";
}

std::string Chunked(const std::string& body) {
  constexpr size_t kChunk = 64 * 1024;
  std::string request =
      "POST /api/v1/signOn HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (size_t at = 0; at < body.size(); at += kChunk) {
    const std::string piece = body.substr(at, kChunk);
    char size[20];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    request += size + piece + "\r\n";
  }
  return request + "0\r\n\r\n";
}

struct BodyCase {
  const char* name;
  std::string (*request)(const std::string& body);
  size_t bytes;
  int status;  // 0: the connection is cut off without an answer
};

void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.name; }

class BodyLimitServe : public ::testing::TestWithParam<BodyCase> {
 protected:
  DemoSqlite demo_;
};

TEST_P(BodyLimitServe, AnswersABodyAtTheLimitAndRefusesOneByteMore) {
  const BodyCase& c = GetParam();
  auto server = demo_.serve();
  ASSERT_NE(demo_.port(), 0) << server->log();
  LoopbackClient client("127.0.0.1", demo_.port());
  EXPECT_EQ(client.ask(c.request(SignOnBody(c.bytes)), 20s), c.status) << server->log();
  if (c.status == 0) {
    EXPECT_NE(
        server->log().find("estado=- resultado=rechazo motivo=\"cuerpo mayor que el límite\""),
        std::string::npos)
        << server->log();
  }
  // The server goes on answering.
  EXPECT_EQ(
      LoopbackClient("127.0.0.1", demo_.port()).ask("GET /health HTTP/1.1\r\nHost: x\r\n\r\n", 5s),
      200);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyLimitServe,
    ::testing::Values(BodyCase{"LengthAtTheLimit", WithLength, kBodyLimit, 200},
                      BodyCase{"LengthOneByteOver", LengthAnnounced, kBodyLimit + 1, 413},
                      BodyCase{"ChunkedAtTheLimit", Chunked, kBodyLimit, 200},
                      BodyCase{"ChunkedOneByteOver", Chunked, kBodyLimit + 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The database's write lock, held by the test from construction for `hold` on a thread of
// its own; a sign-on, which writes its session, waits for it.
class WriteLock {
 public:
  WriteLock(const std::string& file, std::chrono::milliseconds hold) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    release_ = std::thread([this, hold] {
      std::this_thread::sleep_for(hold);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      released_.set_value(Clock::now());
    });
  }
  ~WriteLock() {
    if (release_.joinable()) release_.join();
    sqlite3_close(db_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  // When it was let go; waits for that.
  Clock::time_point released() {
    release_.join();
    return released_.get_future().get();
  }

 private:
  sqlite3* db_ = nullptr;
  std::promise<Clock::time_point> released_;
  std::thread release_;
};

const std::string kHealth = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";

// Where the slow request is answered: on the thread that serves its connection when that is
// the only connection there, or else by the dispatch pool.
struct SlowCase {
  const char* name;
  bool besideAnotherConnection;
};

void PrintTo(const SlowCase& c, std::ostream* out) { *out << c.name; }

class SlowAnswerServe : public ::testing::TestWithParam<SlowCase> {
 protected:
  DemoSqlite demo_;
};

// A sign-on waits for the database's write lock, which the test holds for over twice the
// request time limit of 1 s; once the lock is let go, the answer arrives.
TEST_P(SlowAnswerServe, ArrivesAfterTheRequestTimeLimit) {
  auto server = demo_.serve({"--threads", "1", "--request-timeout", "1"});
  ASSERT_NE(demo_.port(), 0) << server->log();
  std::unique_ptr<LoopbackClient> other;
  if (GetParam().besideAnotherConnection)
    other = std::make_unique<LoopbackClient>("127.0.0.2", demo_.port());
  WriteLock lock(demo_.file(), 2500ms);
  LoopbackClient clerk("127.0.0.1", demo_.port());
  EXPECT_EQ(clerk.ask(WithLength(kSignOnStart + "}"), 8s), 200) << server->log();
  const Clock::time_point answered = Clock::now();
  EXPECT_GE(answered, lock.released()) << "the sign-on did not wait for the lock";
  // The connection is kept, and its time to send the next request starts again.
  EXPECT_EQ(clerk.ask(kHealth, 2s), 200);
}

INSTANTIATE_TEST_SUITE_P(Threads, SlowAnswerServe,
                         ::testing::Values(SlowCase{"AloneOnItsThread", false},
                                           SlowCase{"ThroughTheDispatchPool", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With every connection at work the connection limit holds: a new connection is closed at
// once rather than an answer being lost, and once the work is done a new client is served.
TEST(ConnectionLimitServe, LeavesNoRoomWhileEveryConnectionIsAtWork) {
  DemoSqlite demo;
  auto server = demo.serve({"--max-connections", "3"});
  ASSERT_NE(demo.port(), 0) << server->log();
  WriteLock lock(demo.file(), 2500ms);
  std::vector<std::unique_ptr<LoopbackClient>> clerks;
  for (int i = 0; i < 3; ++i) {
    clerks.push_back(std::make_unique<LoopbackClient>("127.0.0.1", demo.port()));
    ASSERT_TRUE(clerks.back()->send(WithLength(kSignOnStart + "}")));
    std::this_thread::sleep_for(200ms);  // the request has arrived: it is at work
  }
  EXPECT_TRUE(LoopbackClient("127.0.0.2", demo.port()).closedByServer(2s));
  for (auto& clerk : clerks) EXPECT_EQ(clerk->ask("", 8s), 200) << server->log();
  clerks.clear();
  EXPECT_NE(server->log().find("sin sitio para 1 nuevas"), std::string::npos) << server->log();
  int status = 0;
  // The server counts the clerks' connections out once it has seen them close.
  for (auto until = Clock::now() + 2s; status != 200 && Clock::now() < until;)
    status = LoopbackClient("127.0.0.2", demo.port()).ask(kHealth, 2s);
  EXPECT_EQ(status, 200);
}

}  // namespace

}  // namespace zuvararu::http
