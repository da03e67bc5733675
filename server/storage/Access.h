#pragma once
// What a statement may touch. Server statements are the server's own text; the other
// kinds are client-written statements, confined to their tables (an allow-list
// authorizer on SQLite, a low-privilege login role per kind on PostgreSQL).

#include <cstdint>
#include <string>
#include <vector>

namespace zuvararu {

enum class Access : uint8_t {
  Server,   // the server's own statements: everything
  Lookup,   // reads of NM_CONTR, BI_EMPLE, BI_FAMIL, GN_TERCE, NM_CONCE, NM_TPROT, NM_MDEJA
  Plan,     // reads of NM_PLEDU
  Company,  // reads of GN_EMPRE
  Counter,  // reads, updates and inserts of GN_CORMT
};

// Upper-case names of the tables a client kind may read. Every one is keyed by company
// (a COD_EMPR column), so that client reads can be held to the request's companies.
const std::vector<std::string>& ReadableTables(Access access);
// The tables some client kind may read, each once.
const std::vector<std::string>& ClientReadableTables();
// True when the kind may update and insert rows of `table`.
bool WritableTable(Access access, const std::string& table);
// Short lower-case name ("lookup"), used for role names and the log.
const char* AccessName(Access access) noexcept;

}  // namespace zuvararu
