/*
 * Feeds each grid row's codes into four prepared statements and adds up the rows they return. The
 * constructor opens the database and prepares everything, so run() only binds and steps. The bind
 * positions in run() follow the order of the parameter names in the constructor, so the two must
 * change together.
 */
#include "bench/rules/DirectGrid.h"

#include <stdexcept>

#include "server/ProviderCatalog.h"

using zuvararu::FindProvider;
using zuvararu::ProviderDef;

namespace {

const std::string& ProviderStatement(const char* name) {
  const ProviderDef* provider = FindProvider(name);
  // An unknown provider and one without a statement fail alike, before anything is prepared from
  // the text.
  if (!provider || provider->statement.empty())
    throw std::runtime_error(std::string("no statement for provider ") + name);
  return provider->statement;
}

sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // Copied before the close, since the text belongs to the handle, which SQLite can hand out
    // even when opening fails.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  return db;
}

}  // namespace

DirectGrid::DirectGrid(const std::string& path, const std::string& contractLookup)
    : db_(Open(path)),
      contract_(db_.get(), contractLookup, {"PSMCOD_EMPR", "PFLCOD_EMPL", "PSTNRO_CONT"}),
      family_(db_.get(), ProviderStatement("DtsPBifamil"), {"CODEMPR", "CODEMPL", "CODFAMI"}),
      thirdParty_(db_.get(), ProviderStatement("DtsPGnterce"), {"CODEMPR", "CODTERC"}),
      concept_(db_.get(), ProviderStatement("DtsPNmConce2"), {"CODEMPRE", "CODCONC"}) {}

DirectGrid::~DirectGrid() = default;

int DirectGrid::run(const std::vector<GridRow>& rows) {
  int found = 0;
  for (const GridRow& row : rows) {
    contract_.bind(0, row.company);
    contract_.bind(1, row.employee);
    contract_.bind(2, row.contract);
    found += contract_.run();
    family_.bind(0, row.company);
    family_.bind(1, row.employee);
    family_.bind(2, row.beneficiary);
    found += family_.run();
    thirdParty_.bind(0, row.company);
    thirdParty_.bind(1, row.thirdParty);
    found += thirdParty_.run();
    concept_.bind(0, row.company);
    concept_.bind(1, row.conceptCode);
    found += concept_.run();
  }
  return found;
}
