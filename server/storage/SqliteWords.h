#pragma once
// SqliteWords: the words of a statement as SQLite reads it, outside its quoted texts,
// quoted identifiers ('...', "...", [...], `...`) and comments, so that the SQLite back-end
// can see which clauses a client statement uses. Thread rule: pure functions.

#include <string>
#include <vector>

namespace zuvararu {

struct StatementWord {
  std::string text;   // upper case
  bool call = false;  // followed by '(' (blanks and comments between ignored)
};

std::vector<StatementWord> SqliteWords(const std::string& sql);

// True when the words resolve a conflict by deleting the row in the way: REPLACE other than
// the function (INSERT OR REPLACE, REPLACE INTO, UPDATE OR REPLACE). SQLite deletes that
// row without firing its delete triggers.
bool ReplacesRows(const std::vector<StatementWord>& words);

}  // namespace zuvararu
