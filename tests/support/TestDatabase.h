#pragma once
// A fresh database for one test on the back-end named "sqlite" or "postgresql": a
// temporary SQLite file, or a new database (unique name) on the cluster whose
// superuser URL is in YANUVA_TEST_PG_URL. Dropped again at the end.

#include <cstdint>
#include <optional>
#include <string>

class TestDatabase {
 public:
  explicit TestDatabase(const std::string& backend);
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  ~TestDatabase();

  const std::string& url() const { return url_; }
  // Runs the server's own SQL (fixture rows) as the owner.
  void exec(const std::string& sql) const;
  // The integer in the first column of the first row of `sql`; none when it is null.
  std::optional<int64_t> scalar(const std::string& sql) const;

 private:
  std::string backend_;
  std::string url_;
  std::string adminUrl_;
  std::string name_;
  std::string dir_;
};
