// Which requests may be answered on libmicrohttpd's own thread: only one whose connection is
// the only one that thread serves, asked on that very thread.

#include "server/http/ConnectionsPerThread.h"

#include <gtest/gtest.h>

#include <thread>

using zuvararu::http::ConnectionsPerThread;

namespace {

TEST(ConnectionsPerThread, AConnectionIsAloneOnlyWhileItsThreadServesNoOther) {
  ConnectionsPerThread connections;
  ConnectionsPerThread::Counter& first = connections.opened();
  EXPECT_TRUE(ConnectionsPerThread::alone(first));

  ConnectionsPerThread::Counter& second = connections.opened();
  EXPECT_EQ(&first, &second);
  EXPECT_FALSE(ConnectionsPerThread::alone(first));

  ConnectionsPerThread::closed(second);
  EXPECT_TRUE(ConnectionsPerThread::alone(first));
}

TEST(ConnectionsPerThread, ConnectionsOfOtherThreadsDoNotCountAndAreNeverAloneHere) {
  ConnectionsPerThread connections;
  ConnectionsPerThread::Counter& mine = connections.opened();
  ConnectionsPerThread::Counter* theirs = nullptr;
  bool aloneThere = false;
  std::thread([&] {
    theirs = &connections.opened();
    connections.opened();
    ConnectionsPerThread::closed(*theirs);
    aloneThere = ConnectionsPerThread::alone(*theirs);
  }).join();

  EXPECT_TRUE(aloneThere);
  EXPECT_NE(theirs, &mine);
  EXPECT_TRUE(ConnectionsPerThread::alone(mine));
  // Its thread serves one connection, but this is not that thread.
  EXPECT_FALSE(ConnectionsPerThread::alone(*theirs));
}

}  // namespace
