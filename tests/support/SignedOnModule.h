#pragma once
// SignedOnModule: the module's data module and its real main window, signed on as DEMO
// to a fresh demo database, in-process on SQLite or PostgreSQL ("sqlite", "postgresql")
// or through a `serve` process on loopback ("http"). Every request passes a counter, so a
// test tells how many look-ups a rule or a calculation cost.
// Thread rule: one test thread; one SignedOnModule at a time in a process.

#include <memory>
#include <string>

#include "module/data/DtmNmPledu.h"
#include "module/window/FrmNmPledu.h"
#include "tests/server/http/ServeProcess.h"
#include "tests/support/CountedProtocol.h"
#include "tests/support/TestDatabase.h"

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
  static RequestCounts& requests() { return CountedRequests(); }

  // Opens the plan dataset on the plans of `where` (SQL on NM_PLEDU), by plan number.
  void openPlans(const std::string& where);

  // "http" only: ends the serve process at once, as a server that goes away; and starts
  // a new one on the same database and port, where the session signed on stays valid
  // (sessions live in the database). Requires: the backend "http".
  void stopServer();
  void startServerAgain();

 private:
  // Starts `serve` on the database, on `port` (0: one the system picks); its port.
  int startServer(int port);

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<ServeProcess> server_;
  int port_ = 0;
  std::unique_ptr<TDtmNmPledu> dm_;
  std::unique_ptr<TFrmNmPledu> window_;
};
