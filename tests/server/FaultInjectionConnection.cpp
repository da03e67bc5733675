#include "tests/server/FaultInjectionConnection.h"

#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "server/storage/PgConnection.h"
#include "server/storage/SqliteConnection.h"
#include "server/storage/Storage.h"
#include "server/storage/StorageError.h"

namespace zuvararu {

namespace {

// The first column of the first row of `sql` on `conn`, as text.
std::string Answer(PGconn* conn, const char* sql) {
  // The owner frees the result on the throwing path too. The returned string is copied out of it
  // before it is released.
  const std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn, sql), &PQclear);
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
    throw std::runtime_error(std::string(sql) + ": " + PQerrorMessage(conn));
  return PQntuples(r.get()) > 0 ? PQgetvalue(r.get(), 0, 0) : "";
}

// Terminates every other server process of the database at `url` and waits until they
// are gone, as when the database server drops its clients.
void TerminateServerProcesses(const std::string& url) {
  // libpq requires PQfinish even when the connection attempt failed, hence the owner is in place
  // before the status check.
  const std::unique_ptr<PGconn, decltype(&PQfinish)> admin(PQconnectdb(url.c_str()), &PQfinish);
  if (PQstatus(admin.get()) != CONNECTION_OK)
    throw std::runtime_error("cannot connect to drop connections: " +
                             std::string(PQerrorMessage(admin.get())));
  // Limits the effect to the database in the URL and spares the session that runs the query, which
  // still has to do the polling.
  const char* const others =
      " FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()";
  // COUNT makes the server call pg_terminate_backend for each matching row while returning a
  // single one.
  Answer(admin.get(), (std::string("SELECT COUNT(pg_terminate_backend(pid))") + others).c_str());
  const std::string remaining = std::string("SELECT COUNT(*)") + others;
  // Termination is only a signal, so the sessions may linger a little. The wait is bounded at 5000
  // polls 1 ms apart, after which the function returns either way.
  for (int i = 0; i < 5000 && Answer(admin.get(), remaining.c_str()) != "0"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

FaultInjectionConnection::FaultInjectionConnection(std::unique_ptr<Connection> inner,
                                                   std::string url, FaultInjectionPlan& plan)
    : inner_(std::move(inner)), url_(std::move(url)), plan_(plan) {}

// The gate for calls that may throw: after a SQLite drop each of them reports Lost, although the
// underlying handle still exists.
Connection& FaultInjectionConnection::inner() {
  if (dropped_) throw StorageError(StorageFailure::Lost, "connection dropped (injected)");
  return *inner_;
}

// Runs before the real statement, so a struck one never reaches a working database. With arm(3,
// FailStatement), a begin and a run pass as 1 and 2, the next run throws, and the caller's
// rollback is not counted.
void FaultInjectionConnection::strike(const char* what) {
  if (!plan_.strikes()) return;
  if (plan_.fault() == InjectedFault::FailStatement)
    throw StorageError(StorageFailure::Other,
                       std::string(what) + ": disk I/O error (injected fault)");
  // On PostgreSQL dropped_ stays false: the caller carries on into inner(), and both the error and
  // the health state come from the real connection.
  if (!url_.starts_with("sqlite:")) {
    // The statement itself goes on to meet the broken connection.
    TerminateServerProcesses(url_);
    return;
  }
  // What the database keeps of a lost SQLite handle: its open transaction rolled back. The
  // pool closes the handle, since the connection is no longer healthy.
  inner_->rollback();
  // Set after the rollback and before inner(), because inner() throws Lost only once the flag is
  // up. That throw is how strike() ends here.
  dropped_ = true;
  inner();
}

SqlResult FaultInjectionConnection::run(const std::string& sql,
                                        const std::vector<SqlValue>& params) {
  strike("run");
  return inner().run(sql, params);
}

SqlResult FaultInjectionConnection::runClient(const std::string& sql,
                                              const std::vector<SqlValue>& params, Access access,
                                              bool query) {
  strike("runClient");
  return inner().runClient(sql, params, access, query);
}

void FaultInjectionConnection::script(const std::string& sql) {
  strike("script");
  inner().script(sql);
}

void FaultInjectionConnection::permitCompanies(const std::vector<int64_t>& companies) {
  // Not counted, so setting the permitted companies does not shift the statement number a test
  // arms.
  inner().permitCompanies(companies);
}

// Uses inner_ directly because inner() can throw, and an exception leaving a noexcept function
// ends the process. The same holds for rollback() and endRead().
void FaultInjectionConnection::clearCompanies() noexcept { inner_->clearCompanies(); }

void FaultInjectionConnection::begin() {
  strike("begin");
  inner().begin();
}

void FaultInjectionConnection::commit() {
  // Striking before the real commit leaves the transaction open under FailStatement, so the
  // caller's rollback still has work to undo.
  strike("commit");
  inner().commit();
}

void FaultInjectionConnection::rollback() noexcept { inner_->rollback(); }

void FaultInjectionConnection::beginRead() { inner().beginRead(); }

void FaultInjectionConnection::endRead() noexcept { inner_->endRead(); }

std::string FaultInjectionConnection::placeholder(int index) const {
  return inner_->placeholder(index);
}

std::string FaultInjectionConnection::nullSafeEquals(const std::string& column, int index) const {
  return inner_->nullSafeEquals(column, index);
}

std::string FaultInjectionConnection::blobType() const { return inner_->blobType(); }

std::string FaultInjectionConnection::identityKeyType() const { return inner_->identityKeyType(); }
std::string FaultInjectionConnection::keyOrderedTableSuffix() const {
  return inner_->keyOrderedTableSuffix();
}

std::string FaultInjectionConnection::increasingGuardScript(const std::string& name,
                                                            const std::string& table,
                                                            const std::string& column) const {
  return inner_->increasingGuardScript(name, table, column);
}

std::string FaultInjectionConnection::companyWriteGuardScript(const std::string& table) const {
  return inner_->companyWriteGuardScript(table);
}

std::string FaultInjectionConnection::companyReadScript(const std::string& writtenTable) const {
  return inner_->companyReadScript(writtenTable);
}

bool FaultInjectionConnection::hasTable(const std::string& name) { return inner_->hasTable(name); }

void FaultInjectionConnection::secureClientAccess() { inner().secureClientAccess(); }

// The flag is checked as well because the SQLite handle itself was never broken and could still
// report itself healthy.
bool FaultInjectionConnection::healthy() const noexcept { return !dropped_ && inner_->healthy(); }

std::unique_ptr<Storage> OpenFaultInjectionStorage(const std::string& url,
                                                   FaultInjectionPlan& plan) {
  Storage::Factory real;
  if (url.starts_with("sqlite:"))
    real = [path = url.substr(7)] {
      // The path is what follows the seven characters of the prefix: "sqlite:/tmp/a.db" opens
      // "/tmp/a.db".
      return std::make_unique<SqliteConnection>(path, StorageLimits{});
    };
  else
    real = [url] { return std::make_unique<PgConnection>(url, StorageLimits{}); };
  // The factory is kept by the storage after this function returns, so it copies url and real. The
  // plan is held by reference, because arming it later must affect connections that are already
  // open.
  return std::make_unique<Storage>(
      [url, real, &plan] { return std::make_unique<FaultInjectionConnection>(real(), url, plan); },
      16);
}

}  // namespace zuvararu
