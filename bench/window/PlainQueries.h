#pragma once
// PlainQueries: the main window's opening queries done the plainest way, for reference:
// the companies of the user (the server's DtsPGnEmpre statement) and the company's plans
// (the statement the module opened them with), prepared on the SQLite file; the plans go
// into a QTableWidget, every column as text.
// Thread rule: user-interface thread only.

#include <sqlite3.h>

#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "bench/rules/GridRow.h"
#include "bench/rules/SqliteLookup.h"

class PlainQueries {
 public:
  // Raises std::runtime_error when the file does not open or a statement does not prepare.
  PlainQueries(const std::string& path, const std::string& plans);
  ~PlainQueries();
  PlainQueries(const PlainQueries&) = delete;
  PlainQueries& operator=(const PlainQueries&) = delete;

  // The user's companies found.
  int companies(const std::string& user);
  // Every plan into `table`, one row each; the look-up values of the first `count` rows.
  // Raises std::runtime_error when the statement fails.
  std::vector<GridRow> plans(QTableWidget& table, int count);

 private:
  struct Closer {
    void operator()(sqlite3* db) const noexcept { sqlite3_close(db); }
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
  };
  int column(const char* name) const;

  std::unique_ptr<sqlite3, Closer> db_;  // declared first: it outlives its statements
  SqliteLookup companies_;
  std::unique_ptr<sqlite3_stmt, Closer> plans_;
};
