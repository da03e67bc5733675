#pragma once
// SqliteLookup: one look-up statement prepared once on an SQLite connection and run the
// plainest way: bind its parameters, step to the end reading every column, reset.
// The connection is borrowed and must outlive the look-up.
// Thread rule: one thread at a time.

#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <vector>

class SqliteLookup {
 public:
  // `parameters`: the statement's `:NAME` placeholders, in the order bind() numbers them.
  // Raises std::runtime_error with SQLite's message when the text does not prepare or
  // lacks a parameter.
  SqliteLookup(sqlite3* db, const std::string& text, std::initializer_list<const char*> parameters);
  ~SqliteLookup();
  SqliteLookup(const SqliteLookup&) = delete;
  SqliteLookup& operator=(const SqliteLookup&) = delete;

  // Gives parameter number `position` its value; a text must live until run() returns.
  void bind(int position, int value);
  void bind(int position, double value);
  void bind(int position, const std::string& value);
  // Runs the statement with the values bound; the rows it found.
  int run();

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<int> indexes_;  // SQLite's index of each parameter
};
