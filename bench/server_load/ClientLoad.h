#pragma once
// ClientLoad: client threads run against one server for a fixed time, each client on a
// thread and a connection of its own, all released together. Each client is made on its
// thread and makes one untimed request first, so that connecting is not measured; then
// it repeats its request until the deadline, timing each one. A request reports a
// failure by raising; the thread counts it and goes on.
// Ownership: the load keeps the factories; the clients they make live and die on their
// threads, within run().
// Thread rule: add() and run() from one thread; run() returns once every client thread
// has ended.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/server_load/Latencies.h"

enum class RequestKind { Lookup, Post, Health, SignOn, Stranger };

struct ClientTally {
  RequestKind kind = RequestKind::Lookup;
  int64_t requests = 0;    // answered without error after the start
  int64_t errors = 0;      // raised, the untimed first request included
  std::string firstError;  // the text of the first one; empty when none
  Latencies latencies;     // of the requests answered, in microseconds
};

struct LoadOutcome {
  double seconds = 0;                // from the start to the end of the last request
  std::vector<ClientTally> tallies;  // in the order the clients were added
};

class ClientLoad {
 public:
  // The request a client repeats; it raises when the request failed.
  using Request = std::function<void()>;
  // Makes a client on its own thread and returns its request, which owns the client.
  using Factory = std::function<Request()>;

  // `meanPause`: the client waits a random time of this mean (0 to twice it) after each
  // request, never past the load's end; the wait is not part of the request's time.
  void add(RequestKind kind, Factory make,
           std::chrono::milliseconds meanPause = std::chrono::milliseconds{0});
  // Runs every client added for `duration` after all are ready.
  LoadOutcome run(std::chrono::steady_clock::duration duration);

 private:
  struct Client {
    RequestKind kind;
    Factory make;
    std::chrono::milliseconds meanPause;
  };
  std::vector<Client> clients_;
};
