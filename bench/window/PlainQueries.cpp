/*
 * Runs the two opening queries on a read-only connection of its own: the companies through a
 * look-up object, the plans through a statement stepped by hand. The constructor prepares the
 * plans, so a bad statement raises before a query runs. Nothing is bound to that statement, so a
 * parameter left in its text would read as NULL.
 */
#include "bench/window/PlainQueries.h"

#include <stdexcept>

#include "server/ProviderCatalog.h"

using zuvararu::FindProvider;
using zuvararu::kSessionUserParameter;
using zuvararu::ProviderDef;

namespace {

sqlite3* OpenReadOnly(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) return db;
  // The text comes from the result code, not from the handle, which SQLite may leave null; a
  // handle it did make must be closed even after a failed open.
  const std::string message = sqlite3_errstr(rc);
  sqlite3_close(db);
  throw std::runtime_error("cannot open " + path + ": " + message);
}

const std::string& CompaniesStatement() {
  const ProviderDef* provider = FindProvider("DtsPGnEmpre");
  if (!provider) throw std::runtime_error("the server has no provider DtsPGnEmpre");
  return provider->statement;
}

QString Text(sqlite3_stmt* stmt, int column) {
  // A NULL column gives a null pointer with length 0, which makes an empty string.
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                           sqlite3_column_bytes(stmt, column));
}

}  // namespace

PlainQueries::PlainQueries(const std::string& path, const std::string& plans)
    : db_(OpenReadOnly(path)),
      companies_(db_.get(), CompaniesStatement(), {kSessionUserParameter}) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_.get(), plans.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db_.get()));
  // A failed prepare leaves stmt null, so the throw above has no statement to finalize.
  plans_.reset(stmt);
}

PlainQueries::~PlainQueries() = default;

int PlainQueries::companies(const std::string& user) {
  // Index 0 is the session user, the one name in the list given to the constructor.
  companies_.bind(0, user);
  return companies_.run();
}

std::vector<GridRow> PlainQueries::plans(QTableWidget& table, int count) {
  sqlite3_stmt* stmt = plans_.get();
  const int columns = sqlite3_column_count(stmt);
  // Found by exact name before the first step, so a missing column raises with no row added to the
  // table.
  const int company = column("COD_EMPR"), employee = column("COD_EMPL"),
            contract = column("NRO_CONT"), beneficiary = column("COD_BENE"),
            thirdParty = column("COD_TERC"), conceptCode = column("COD_CONC");
  QStringList titles;
  for (int c = 0; c < columns; ++c) titles << QString::fromUtf8(sqlite3_column_name(stmt, c));
  table.setColumnCount(columns);
  table.setHorizontalHeaderLabels(titles);

  std::vector<GridRow> rows;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const int row = table.rowCount();
    table.insertRow(row);
    for (int c = 0; c < columns; ++c) table.setItem(row, c, new QTableWidgetItem(Text(stmt, c)));
    // With count = 20, rows 0 to 19 are returned and later ones only fill the table. The index
    // includes rows the table already had, so it must come in empty.
    if (row < count)
      rows.push_back(
          GridRow{sqlite3_column_int(stmt, company), sqlite3_column_double(stmt, employee),
                  Text(stmt, contract).toStdString(), sqlite3_column_double(stmt, beneficiary),
                  sqlite3_column_double(stmt, thirdParty), sqlite3_column_int(stmt, conceptCode)});
  }
  // Done before the error check, so that a failed run also leaves the statement ready to start
  // from its first row.
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_.get()));
  return rows;
}

int PlainQueries::column(const char* name) const {
  for (int c = 0, count = sqlite3_column_count(plans_.get()); c < count; ++c)
    if (std::string(sqlite3_column_name(plans_.get(), c)) == name) return c;
  throw std::runtime_error(std::string("the plans have no column ") + name);
}
