#pragma once
// GuestStatement: what a client's statement is, read before it reaches the database, so
// that it runs as a guest on either back-end. A read is one SELECT (sub-queries and UNION
// of SELECTs inside it) of plain table names, calling only the functions of
// ClientFunctions.h, with comparison, arithmetic, AND, OR, NOT, IN, IS, BETWEEN, LIKE,
// CASE and CAST, parameters only in its conditions (WHERE, ON, HAVING) and within the
// sizes listed there. A write is one of the two counter writes the numbering sends,
// nothing else:
//   UPDATE GN_CORMT SET RMT_MAXI = v WHERE COD_EMPR = v AND NOM_TABL = v   (either order)
//   INSERT INTO GN_CORMT (COD_EMPR, NOM_TABL, RMT_MAXI) VALUES (v, v, v)   (any order)
// where each v is a number, a quoted text or a parameter. Anything else is refused, with
// its reason for the log.
// Thread rule: a value type; the function is pure.

#include <string>
#include <vector>

#include "server/storage/SqlValue.h"

namespace zuvararu {

enum class GuestKind { Refused, Query, CounterUpdate, CounterInsert };

// One value of a counter write: a literal, or the statement's parameter number `parameter`
// (0-based, in the order of ClientStatement::parameters).
struct GuestOperand {
  int parameter = -1;
  SqlValue literal;
};

struct GuestShape {
  GuestKind kind = GuestKind::Refused;
  std::string refusal;                   // why, for the log (kind Refused)
  bool malformed = false;                // refused as no statement at all (unbalanced, cut short)
  std::vector<std::string> tables;       // upper case, each once: read (Query) or written
  GuestOperand company, table, counter;  // the counter writes' COD_EMPR, NOM_TABL, RMT_MAXI
};

GuestShape CheckGuestStatement(const std::string& sql);

}  // namespace zuvararu
