#pragma once
// WindowDatabase: a fresh demo SQLite database for the main window's benchmarks: the demo
// data (user DEMO, password "demo") with company 1 and its 340 plans, and company 7 given
// exactly 1,000 plans, copies of its own demo plans, so that every row of its grid has an
// employee, a contract and a beneficiary to derive names from. Removed at the end.
// Thread rule: one thread.

#include <string>

#include "tests/support/TestDatabase.h"

class WindowDatabase {
 public:
  static constexpr const char* kUser = "DEMO";
  static constexpr const char* kPassword = "demo";
  static constexpr int kCompany = 1;
  static constexpr int kScrollCompany = 7;
  static constexpr int kScrollPlans = 1000;

  // Raises when the database cannot be made or the plans were not all stored.
  WindowDatabase();

  const std::string& url() const { return db_.url(); }
  std::string path() const;

 private:
  TestDatabase db_;
};
