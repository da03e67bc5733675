#pragma once
// ThirdPartyDatabase: a fresh demo SQLite database (user DEMO, password "demo") whose
// company 1 is given 5,000 third parties (GN_TERCE) beside its twenty demo ones, for the
// value-list dialog's benchmarks. The added names begin with the letters A to Z in code
// order, about 190 names a letter, so that an incremental search on a letter lands far
// down the list. Removed at the end.
// Thread rule: one thread.

#include <string>

#include "tests/support/TestDatabase.h"

class ThirdPartyDatabase {
 public:
  static constexpr const char* kUser = "DEMO";
  static constexpr const char* kPassword = "demo";
  static constexpr int kCompany = 1;
  static constexpr int kAdded = 5000;

  // Raises when the database cannot be made or the third parties were not all stored.
  ThirdPartyDatabase();

  std::string path() const;
  // The company's third parties, demo ones included.
  int rows() const noexcept { return rows_; }

 private:
  TestDatabase db_;
  int rows_ = 0;
};
