#pragma once
// What a client statement may call: the one list of functions, the types CAST may name,
// and the sizes a client statement is held to. The statement checker reads it before a
// statement reaches the database; the SQLite authorizer refuses every function outside it
// (SQLite reports each function a statement uses, LIKE's own "like" among them).
// Thread rule: constants and pure functions.

#include <string_view>

namespace zuvararu {

struct ClientFunction {
  const char* name;  // lower case, as SQLite reports it
  int minArguments;
  int maxArguments;
};

// The functions the module, the suite's query by example and the value lists write, and the
// common ones of both databases beside them; "like" is what SQLite runs for the operator
// LIKE (the checker reads LIKE as a word of the statement's structure). A function taking a set of
// characters (TRIM's second argument) is held to its one-argument form: its cost grows with both
// texts.
inline constexpr ClientFunction kClientFunctions[] = {
    {"upper", 1, 1}, {"lower", 1, 1},    {"trim", 1, 1},   {"ltrim", 1, 1},
    {"rtrim", 1, 1}, {"substr", 2, 3},   {"length", 1, 1}, {"abs", 1, 1},
    {"round", 1, 2}, {"coalesce", 2, 8}, {"count", 1, 1},  {"min", 1, 1},
    {"max", 1, 1},   {"sum", 1, 1},      {"avg", 1, 1},    {"like", 2, 3},
};

// Null when `name` (any letter case) is not on the list.
const ClientFunction* FindClientFunction(std::string_view name) noexcept;

// Whether CAST may name `type` (upper case): numbers, texts, dates.
bool ClientCastType(std::string_view type) noexcept;

// The longest client statement text, in bytes: many times the module's longest (a plan
// query with every criterion of the query by example and the host's filter items).
inline constexpr int kMaxClientStatementBytes = 16 * 1024;
// The longest quoted text inside a client statement; the module's are a few characters.
inline constexpr int kMaxClientLiteralBytes = 1000;
// Tables one client statement may name, sub-queries included: a bound on the text (the
// module's widest look-up names two); the time limit bounds the work of a join.
inline constexpr int kMaxClientTables = 5;
// Parentheses one inside another.
inline constexpr int kMaxClientNesting = 16;
// SELECTs joined by UNION.
inline constexpr int kMaxClientCompound = 4;

}  // namespace zuvararu
