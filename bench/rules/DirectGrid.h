#pragma once
// DirectGrid: the plan grid's look-ups run the plainest way, for reference: the statements
// the server runs for one row (the contract look-up, the data module's own statement, and
// the family, third-party and concept providers' statements) prepared once on the SQLite
// file, then bound, stepped and reset per look-up with the values each row gives.
// Thread rule: one thread.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/rules/GridRow.h"
#include "bench/rules/SqliteLookup.h"

class DirectGrid {
 public:
  static constexpr int kLookupsPerRow = 4;

  // `contractLookup`: the contract look-up's text as the data module sends it. Raises
  // std::runtime_error when the file does not open or a statement does not prepare.
  DirectGrid(const std::string& path, const std::string& contractLookup);
  ~DirectGrid();
  DirectGrid(const DirectGrid&) = delete;
  DirectGrid& operator=(const DirectGrid&) = delete;

  // Runs the four look-ups of every row; the rows they found, all together.
  int run(const std::vector<GridRow>& rows);

 private:
  struct Closer {
    void operator()(sqlite3* db) const noexcept { sqlite3_close(db); }
  };
  std::unique_ptr<sqlite3, Closer> db_;  // declared first: it outlives its statements
  SqliteLookup contract_;
  SqliteLookup family_;
  SqliteLookup thirdParty_;
  SqliteLookup concept_;
};
