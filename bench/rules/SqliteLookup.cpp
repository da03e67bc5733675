/*
 * Prepares one statement, resolves its parameter names to SQLite's indexes, and runs it as often
 * as asked. Callers bind by position in the name list, starting at 0, then call run(), which
 * leaves the statement ready for the next values.
 */
#include "bench/rules/SqliteLookup.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
    throw std::runtime_error(sqlite3_errmsg(db));
}

}  // namespace

SqliteLookup::SqliteLookup(sqlite3* db, const std::string& text,
                           std::initializer_list<const char*> parameters)
    : db_(db) {
  Check(sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr), db_);
  for (const char* name : parameters) {
    const int index = sqlite3_bind_parameter_index(stmt_, (std::string(":") + name).c_str());
    if (index == 0) {
      // The destructor does not run when the constructor throws, so the statement is released
      // here.
      sqlite3_finalize(stmt_);
      throw std::runtime_error(std::string("the look-up has no parameter :") + name);
    }
    indexes_.push_back(index);
  }
}

SqliteLookup::~SqliteLookup() { sqlite3_finalize(stmt_); }

void SqliteLookup::bind(int position, int value) {
  Check(sqlite3_bind_int(stmt_, indexes_.at(position), value), db_);
}

void SqliteLookup::bind(int position, double value) {
  Check(sqlite3_bind_double(stmt_, indexes_.at(position), value), db_);
}

void SqliteLookup::bind(int position, const std::string& value) {
  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the string must live unchanged
  // until run() has finished.
  Check(sqlite3_bind_text(stmt_, indexes_.at(position), value.data(),
                          static_cast<int>(value.size()), SQLITE_STATIC),
        db_);
}

int SqliteLookup::run() {
  int rows = 0;
  int rc;
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    for (int column = 0, count = sqlite3_column_count(stmt_); column < count; ++column) {
      // Every value is fetched by its own type and kept from the optimizer, so the cost of reading
      // columns stays in the measurement.
      switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
          benchmark::DoNotOptimize(sqlite3_column_int64(stmt_, column));
          break;
        case SQLITE_FLOAT:
          benchmark::DoNotOptimize(sqlite3_column_double(stmt_, column));
          break;
        case SQLITE_NULL:
          break;
        default:
          benchmark::DoNotOptimize(sqlite3_column_text(stmt_, column));
          benchmark::DoNotOptimize(sqlite3_column_bytes(stmt_, column));
      }
    }
    ++rows;
  }
  // Reset comes before the check, so a failed step also leaves the statement reset; rc still holds
  // the step's result.
  sqlite3_reset(stmt_);
  Check(rc, db_);
  return rows;
}
