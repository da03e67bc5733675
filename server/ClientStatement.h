#pragma once
// A statement text with `:NAME` placeholders, rewritten with a back-end's positional
// placeholders. Quoted strings, quoted identifiers, comments and PostgreSQL `::` casts
// are left alone. Also tells whether more than one statement follows the first, and
// the first keyword; ClientStatementRefusal() judges from these whether a client may run it,
// and GuestRefusal() from what the statement checker read of it (GuestStatement.h).
// Thread rule: a value type; the functions are pure.

#include <functional>
#include <string>
#include <vector>

#include "server/GuestStatement.h"
#include "server/ServerExport.h"
#include "server/storage/Access.h"

namespace zuvararu {

struct ClientStatement {
  std::string text;  // with positional placeholders
  std::vector<std::string>
      parameters;  // upper-case names in placeholder order (1-based index = position + 1)
  bool severalStatements = false;  // a ';' with more text after it
  std::string firstKeyword;        // upper case: "SELECT", "UPDATE", ...
  GuestShape guest;                // what the statement checker read of the client's text
};

// `placeholder(n)` writes the n-th (1-based) placeholder. One name used twice gets one
// placeholder per use, each bound to the same value.
ZUVARARU_EXPORT ClientStatement
ParseClientStatement(const std::string& sql, const std::function<std::string(int)>& placeholder);

// What a client sends its statement for: rows (getRecords) or a change (execute).
enum class ClientRequest { Query, Change };

// Why a client may not run `statement` for `request`, for the log (the client is told only
// that its provider does not allow the statement); null when it may: exactly one statement,
// a SELECT for a query and an UPDATE or INSERT for a change, naming no parameter the server
// binds itself (kSessionUserParameter). The returned text is a literal. The database
// confines the statement further (its tables, its kind, one statement only, the companies).
ZUVARARU_EXPORT const char* ClientStatementRefusal(const ClientStatement& statement,
                                                   ClientRequest request);

// Why the statement checker refuses `statement` for `request` through a provider confined to
// `access`, for the log; empty when it may run: a read of the kind's readable tables, or a
// counter write of a table the kind writes. The values of a counter write are judged once
// bound (CoreAppServer). Sets `malformed` when the text is no statement at all.
ZUVARARU_EXPORT std::string GuestRefusal(const ClientStatement& statement, ClientRequest request,
                                         Access access, bool& malformed);

}  // namespace zuvararu
