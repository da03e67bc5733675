#pragma once
// Protocol "counted", server "PROTOCOL|SERVER": the server of that protocol with every
// request counted on its way, and hooks around each one, so that a test or a benchmark
// tells what a rule or a calculation costs in requests, and stands for a request or an
// answer lost on its way.
// Thread rule: user-interface thread only; the counts are not guarded.

#include <functional>
#include <map>
#include <string>

// Requests since the last clear(), sign-on and sign-off aside, and the hooks.
// `before` runs before a request is passed on and `after` once its answer is back; each
// gets the call ("getRecords", "execute", "applyChange", "callMethod") and the provider
// (the method for a call). A hook that raises stands for a request lost on its way, or an
// answer lost on its way back.
struct RequestCounts {
  using Hook = std::function<void(const std::string& call, const std::string& provider)>;
  Hook before;
  Hook after;
  std::map<std::string, int> reads;  // getRecords, by provider
  int executes = 0;
  int changes = 0;
  int calls = 0;

  int readsOf(const std::string& provider) const {
    auto it = reads.find(provider);
    return it == reads.end() ? 0 : it->second;
  }
  int total() const;
  // Forgets the counts; the hooks stay.
  void clear() {
    reads.clear();
    executes = changes = calls = 0;
  }
};

// Registers "counted"; registering it again is harmless.
void RegisterCountedProtocol();
// The counts of every "counted" connection in the process.
RequestCounts& CountedRequests();
