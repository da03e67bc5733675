#pragma once
// SignedOnModule: the module's data module and its real main window, signed on as DEMO
// to a fresh demo database, in-process on SQLite or PostgreSQL ("sqlite", "postgresql")
// or through a `serve` process on loopback ("http"). Every request passes a counter, so a
// test tells how many look-ups a rule or a calculation cost.
// Thread rule: one test thread; one SignedOnModule at a time in a process.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "module/data/DtmNmPledu.h"
#include "module/window/FrmNmPledu.h"
#include "tests/server/TestDatabase.h"
#include "tests/server/http/ServeProcess.h"

// Requests that reached the server since the last clear(), and hooks around each one.
// `before` runs before a request is passed on and `after` once its answer is back; each
// gets the call ("getRecords", "execute", "applyChange") and the provider. A hook that
// raises stands for a request lost on its way, or an answer lost on its way back.
struct RequestCounts {
  using Hook = std::function<void(const std::string& call, const std::string& provider)>;
  Hook before;
  Hook after;
  std::map<std::string, int> reads;  // getRecords, by provider
  int executes = 0;
  int changes = 0;

  int readsOf(const std::string& provider) const {
    auto it = reads.find(provider);
    return it == reads.end() ? 0 : it->second;
  }
  int total() const;
  // Forgets the counts; the hooks stay.
  void clear() {
    reads.clear();
    executes = changes = 0;
  }
};

class SignedOnModule {
 public:
  // Requires: YANUVA_TEST_PG_URL for "postgresql". Signs on to `company`.
  explicit SignedOnModule(const std::string& backend, int company = 1);
  ~SignedOnModule();
  SignedOnModule(const SignedOnModule&) = delete;
  SignedOnModule& operator=(const SignedOnModule&) = delete;

  TDtmNmPledu& dm() const { return *dm_; }
  TFrmNmPledu& window() const { return *window_; }
  const TestDatabase& db() const { return *db_; }
  static RequestCounts& requests();

  // Opens the plan dataset on the plans of `where` (SQL on NM_PLEDU), by plan number.
  void openPlans(const std::string& where);

 private:
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ServeProcess> server_;
  std::unique_ptr<TDtmNmPledu> dm_;
  std::unique_ptr<TFrmNmPledu> window_;
};
