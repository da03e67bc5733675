// A flood of connections against the real `serve` process: from one client address, idle
// connections and connections trickling header lines hold no more than their address's share,
// a trickle loses its connection at the request deadline however often it sends, and a client
// from another address keeps being answered while the flood lasts; from many addresses that
// together reach the connection limit, the idle connections make room and a client from yet
// another address is answered at once.

#include <gtest/gtest.h>

#include <chrono>

#include <memory>
#include <thread>
#include <vector>

#include "tests/server/http/DemoSqlite.h"
#include "tests/server/http/LoopbackClient.h"

namespace zuvararu::http {

namespace {

using namespace std::chrono_literals;

constexpr int kFlood = 1200;
const char* const kFlooder = "127.0.0.1";
const char* const kOther = "127.0.0.2";
const std::string kHealth = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
// Far beyond what an answer from an idle server takes, and well inside the flood.
constexpr auto kAnswered = 3s;

class ServeFlood : public ::testing::Test {
 protected:
  void SetUp() override {
    LoopbackClient::allowOpenFiles(kFlood + 200);
    server_ =
        demo_.serve({"--max-connections", std::to_string(kFlood), "--max-connections-per-address",
                     std::to_string(perAddress_), "--request-timeout", timeout_});
    ASSERT_NE(demo_.port(), 0) << server_->log();
  }

  std::vector<std::unique_ptr<LoopbackClient>> flood(const std::string& firstBytes) {
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    for (int i = 0; i < kFlood; ++i) {
      clients.push_back(std::make_unique<LoopbackClient>(kFlooder, demo_.port()));
      if (!firstBytes.empty()) clients.back()->send(firstBytes);
    }
    return clients;
  }

  // The flood's connections the server has not closed, once it has closed all it will.
  static int stillOpen(std::vector<std::unique_ptr<LoopbackClient>>& clients, int atMost) {
    int open = 0;
    for (int poll = 0; poll < 100; ++poll) {
      open = 0;
      for (auto& client : clients) open += !client->closedByServer();
      if (open <= atMost) break;
      std::this_thread::sleep_for(50ms);
    }
    return open;
  }

  int askFromOtherAddress() { return LoopbackClient(kOther, demo_.port()).ask(kHealth, kAnswered); }

  // More than select() can watch, so the server must poll with epoll and hold over 1,024
  // descriptors; fewer than the flood, so another address finds room.
  int perAddress_ = kFlood - 100;
  std::string timeout_ = "30";  // longer than any test: the flood stays
  DemoSqlite demo_;
  std::unique_ptr<ServeProcess> server_;
};

TEST_F(ServeFlood, IdleConnectionsFromOneAddressLeaveOthersAnswered) {
  auto clients = flood("");
  EXPECT_EQ(askFromOtherAddress(), 200);
  EXPECT_EQ(stillOpen(clients, perAddress_), perAddress_);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(askFromOtherAddress(), 200) << "request " << i;
  // The flooding address still gets its share once it lets go of some.
  clients.resize(perAddress_ - 10);
  // The server counts a connection out once it has seen it close: ask until it has.
  int status = 0;
  for (auto until = std::chrono::steady_clock::now() + kAnswered;
       status != 200 && std::chrono::steady_clock::now() < until;)
    status = LoopbackClient(kFlooder, demo_.port()).ask(kHealth, kAnswered);
  EXPECT_EQ(status, 200);
}

// A small share per address: the rest of the flood is closed at once.
class ServeFloodSmallShare : public ServeFlood {
 protected:
  void SetUp() override {
    perAddress_ = 20;
    ServeFlood::SetUp();
  }
};

TEST_F(ServeFloodSmallShare, TricklingHeaderLinesFromOneAddressLeaveOthersAnswered) {
  auto clients = flood("POST /api/v1/signOn HTTP/1.1\r\nHost: x\r\n");
  for (int round = 0; round < 5; ++round) {
    for (auto& client : clients) client->send("X-Trickle: " + std::to_string(round) + "\r\n");
    EXPECT_EQ(askFromOtherAddress(), 200) << "round " << round;
  }
  EXPECT_EQ(stillOpen(clients, perAddress_), perAddress_);
}

class ServeRequestDeadline : public ServeFlood {
 protected:
  void SetUp() override {
    timeout_ = "1";
    ServeFlood::SetUp();
  }
};

TEST_F(ServeRequestDeadline, ATrickleOfHeaderLinesLosesItsConnection) {
  LoopbackClient trickle(kFlooder, demo_.port());
  ASSERT_TRUE(trickle.send("POST /api/v1/signOn HTTP/1.1\r\nHost: x\r\n"));
  // A header line every 200 ms would hold off any idle time-out for ever.
  bool closed = false;
  for (int line = 0; line < 50 && !closed; ++line) {
    trickle.send("X-Trickle: " + std::to_string(line) + "\r\n");
    closed = trickle.closedByServer(200ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_NE(server_->log().find("aviso http: se cerró una conexión de 127.0.0.1 que no envió una "
                                "solicitud completa en 1 s"),
            std::string::npos)
      << server_->log();
}

TEST_F(ServeRequestDeadline, ARequestSentInTimeIsAnsweredAndTheConnectionKept) {
  LoopbackClient client(kFlooder, demo_.port());
  ASSERT_TRUE(client.send("GET /health HTTP/1.1\r\n"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(client.ask("Host: x\r\n\r\n", kAnswered), 200);
  // Each answer gives the connection its time again.
  for (int request = 0; request < 3; ++request) {
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(client.ask(kHealth, kAnswered), 200) << "request " << request;
  }
}

// Idle connections from many addresses, each within its address's share.
struct ManyAddresses {
  const char* name;
  std::vector<std::string> limits;  // serve's options; none: its defaults
};

void PrintTo(const ManyAddresses& flood, std::ostream* out) { *out << flood.name; }

class ServeFloodFromManyAddresses : public ::testing::TestWithParam<ManyAddresses> {
 protected:
  static constexpr int kAddresses = 12;
  static constexpr int kPerAddress = 100;

  void SetUp() override {
    LoopbackClient::allowOpenFiles(kAddresses * kPerAddress + 200);
    server_ = demo_.serve(GetParam().limits);
    ASSERT_NE(demo_.port(), 0) << server_->log();
  }

  DemoSqlite demo_;
  std::unique_ptr<ServeProcess> server_;
};

// A clerk's ten requests from a thirteenth address are all answered, each well inside the
// request deadline that would otherwise be the first to free a slot.
TEST_P(ServeFloodFromManyAddresses, LeavesAClerkFromAnotherAddressAnswered) {
  std::vector<std::unique_ptr<LoopbackClient>> idle;
  for (int address = 0; address < kAddresses; ++address) {
    const std::string from = "127.0.1." + std::to_string(address + 1);
    for (int i = 0; i < kPerAddress; ++i)
      idle.push_back(std::make_unique<LoopbackClient>(from.c_str(), demo_.port()));
  }
  for (int request = 0; request < 10; ++request)
    EXPECT_EQ(LoopbackClient("127.0.2.1", demo_.port()).ask(kHealth, 2s), 200)
        << "request " << request << "\n"
        << server_->log();
}

INSTANTIATE_TEST_SUITE_P(Limits, ServeFloodFromManyAddresses,
                         ::testing::Values(ManyAddresses{"TheDefaults", {}},
                                           // 1,200 connections in all, past the limit of 1,000.
                                           ManyAddresses{"AHundredPerAddress",
                                                         {"--max-connections-per-address", "100"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zuvararu::http
