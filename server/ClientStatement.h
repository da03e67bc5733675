#pragma once
// A statement text with `:NAME` placeholders, rewritten with a back-end's positional
// placeholders. Quoted strings, quoted identifiers, comments and PostgreSQL `::` casts
// are left alone. Also tells whether more than one statement follows the first, and
// the first keyword. Thread rule: a value type.

#include <functional>
#include <string>
#include <vector>

#include "server/ServerExport.h"

namespace zuvararu {

struct ClientStatement {
  std::string text;  // with positional placeholders
  std::vector<std::string>
      parameters;  // upper-case names in placeholder order (1-based index = position + 1)
  bool severalStatements = false;  // a ';' with more text after it
  std::string firstKeyword;        // upper case: "SELECT", "UPDATE", ...
};

// `placeholder(n)` writes the n-th (1-based) placeholder. One name used twice gets one
// placeholder per use, each bound to the same value.
ZUVARARU_EXPORT ClientStatement
ParseClientStatement(const std::string& sql, const std::function<std::string(int)>& placeholder);

}  // namespace zuvararu
