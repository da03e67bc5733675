#pragma once
// PlanReportDatabase: a fresh demo SQLite database (user DEMO, password "demo") whose
// company 1 holds 10,000 plans: its demo plans and copies of them numbered on from the
// last, so that the plans numbered up to N are the first N. Removed at the end.
// Thread rule: one thread.

#include <string>

#include "tests/support/TestDatabase.h"

class PlanReportDatabase {
 public:
  static constexpr const char* kUser = "DEMO";
  static constexpr const char* kPassword = "demo";
  static constexpr int kCompany = 1;
  static constexpr int kPlans = 10000;

  // Raises when the database cannot be made or the plans were not all stored.
  PlanReportDatabase();

  const std::string& url() const { return db_.url(); }
  std::string path() const;

 private:
  TestDatabase db_;
};
