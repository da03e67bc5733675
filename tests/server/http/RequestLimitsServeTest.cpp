// The limits on one request, at their edges, through the real `serve` process on SQLite and
// raw sockets: a body of exactly the size limit is served and one byte more refused, with a
// length announced or sent in chunks; and the request time limit bounds receiving a request
// only: an answer that takes the server longer than the limit still arrives.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>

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
    EXPECT_NE(server->log().find("body over the size limit"), std::string::npos) << server->log();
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
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(demo_.file().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::promise<Clock::time_point> released;
  std::thread release([&] {
    std::this_thread::sleep_for(2500ms);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    released.set_value(Clock::now());
  });
  LoopbackClient clerk("127.0.0.1", demo_.port());
  const std::string signOn = kSignOnStart + "}";
  EXPECT_EQ(clerk.ask(WithLength(signOn), 8s), 200) << server->log();
  const Clock::time_point answered = Clock::now();
  release.join();
  sqlite3_close(holder);
  EXPECT_GE(answered, released.get_future().get()) << "the sign-on did not wait for the lock";
  // The connection is kept, and its time to send the next request starts again.
  EXPECT_EQ(clerk.ask("GET /health HTTP/1.1\r\nHost: x\r\n\r\n", 2s), 200);
}

INSTANTIATE_TEST_SUITE_P(Threads, SlowAnswerServe,
                         ::testing::Values(SlowCase{"AloneOnItsThread", false},
                                           SlowCase{"ThroughTheDispatchPool", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zuvararu::http
