/*
 * Runs one thread per client and gathers one tally from each. Two latches order the phases:
 * `ready` counts the clients that have finished their untimed set-up, and `start` then releases
 * them together. The deadline reaches the threads by reference, so it is written before `start`
 * opens. Each thread writes only its own tally, and run() returns them after the joins.
 */
#include "bench/server_load/ClientLoad.h"

#include <algorithm>
#include <exception>
#include <latch>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Counts a failure, keeping the text of the first one.
void CountError(ClientTally& tally, const char* text) {
  if (tally.errors++ == 0) tally.firstError = text;
}

// Makes the client, asks once untimed, waits for the start, then asks until `deadline`.
void RunClient(const ClientLoad::Factory& make, std::chrono::milliseconds meanPause, unsigned seed,
               ClientTally& tally, std::latch& ready, std::latch& start,
               const Clock::time_point& deadline) {
  std::minstd_rand random(seed);
  // Both ends are included: a mean of 1000 draws 0 to 2000 ms.
  std::uniform_int_distribution<int64_t> pause(0, 2 * meanPause.count());
  ClientLoad::Request request;
  try {
    request = make();
    request();
  } catch (const std::exception& e) {
    CountError(tally, e.what());
  }
  ready.count_down();
  start.wait();
  // A factory that raised left no request to repeat, so this client ends with one error; one whose
  // first request failed still goes on.
  if (!request) return;
  while (Clock::now() < deadline) {
    if (meanPause.count() > 0)
      std::this_thread::sleep_until(
          std::min(deadline, Clock::now() + std::chrono::milliseconds(pause(random))));
    // The pause may have used up the time left, and no request may start after the deadline.
    if (Clock::now() >= deadline) break;
    const Clock::time_point sent = Clock::now();
    try {
      request();
    } catch (const std::exception& e) {
      CountError(tally, e.what());
      continue;
    }
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
    tally.latencies.add(took.count());
    ++tally.requests;
  }
}

}  // namespace

void ClientLoad::add(RequestKind kind, Factory make, std::chrono::milliseconds meanPause) {
  clients_.push_back(Client{kind, std::move(make), meanPause});
}

LoadOutcome ClientLoad::run(Clock::duration duration) {
  LoadOutcome outcome;
  // Sized before any thread starts, since the threads hold references into the vector.
  outcome.tallies.resize(clients_.size());
  std::latch ready(static_cast<std::ptrdiff_t>(clients_.size()));
  std::latch start(1);
  Clock::time_point deadline;  // written before `start` opens, read after
  Clock::time_point began;
  {
    std::vector<std::jthread> threads;
    threads.reserve(clients_.size());
    try {
      for (size_t i = 0; i < clients_.size(); ++i) {
        outcome.tallies[i].kind = clients_[i].kind;
        threads.emplace_back(RunClient, std::cref(clients_[i].make), clients_[i].meanPause,
                             static_cast<unsigned>(i + 1), std::ref(outcome.tallies[i]),
                             std::ref(ready), std::ref(start), std::cref(deadline));
      }
    } catch (...) {
      // The threads already started must not wait for those that never will.
      ready.count_down(static_cast<std::ptrdiff_t>(clients_.size() - threads.size()));
      deadline = Clock::now();
      // Unwinding joins the started threads, which would block for ever on a closed `start`.
      start.count_down();
      throw;
    }
    ready.wait();
    began = Clock::now();
    deadline = began + duration;
    start.count_down();
  }
  // Taken after the threads have joined, so it covers requests still in flight at the deadline.
  outcome.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  return outcome;
}
