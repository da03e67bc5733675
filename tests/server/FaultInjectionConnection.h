#pragma once
// FaultInjectionConnection: a real SQLite or PostgreSQL connection with a fault injected
// at the statement its FaultInjectionPlan names; every other call goes through unchanged.
// A failed statement raises StorageError Other with driver-like text and leaves the
// transaction to the caller's rollback. A dropped connection is a real one on
// PostgreSQL (every server process of the database is terminated, and the statement then
// meets the broken connection); on SQLite, which has no connection to lose, the database
// connection rolls back what it had not committed, raises StorageError Lost for the
// statement and every use after it, and is no longer healthy, so the pool closes it. Thread rule:
// as Connection; the plan is borrowed and must outlive the connection.

#include <memory>
#include <string>

#include "server/storage/Connection.h"
#include "tests/server/FaultInjectionPlan.h"

namespace zuvararu {

class Storage;

class FaultInjectionConnection : public Connection {
 public:
  // `url` is the database `inner` is connected to.
  FaultInjectionConnection(std::unique_ptr<Connection> inner, std::string url,
                           FaultInjectionPlan& plan);

  SqlResult run(const std::string& sql, const std::vector<SqlValue>& params) override;
  SqlResult runClient(const std::string& sql, const std::vector<SqlValue>& params, Access access,
                      bool query) override;
  void script(const std::string& sql) override;
  void permitCompanies(const std::vector<int64_t>& companies) override;
  void clearCompanies() noexcept override;
  void begin() override;
  void commit() override;
  void rollback() noexcept override;
  void beginRead() override;
  void endRead() noexcept override;

  std::string placeholder(int index) const override;
  std::string nullSafeEquals(const std::string& column, int index) const override;
  std::string blobType() const override;
  std::string identityKeyType() const override;
  std::string keyOrderedTableSuffix() const override;
  std::string increasingGuardScript(const std::string& name, const std::string& table,
                                    const std::string& column) const override;
  std::string companyWriteGuardScript(const std::string& table) const override;
  std::string companyReadScript(const std::string& writtenTable) const override;
  bool hasTable(const std::string& name) override;
  void secureClientAccess() override;
  bool healthy() const noexcept override;

 private:
  // Counts the statement about to run and injects the plan's fault when it is the one.
  void strike(const char* what);
  Connection& inner();

  std::unique_ptr<Connection> inner_;
  std::string url_;
  FaultInjectionPlan& plan_;
  bool dropped_ = false;  // a SQLite connection the fault dropped: every use now fails
};

// The database at `url` ("sqlite:PATH" or "postgresql://...") with every connection
// wrapped in a FaultInjectionConnection on `plan`, which must outlive the storage.
std::unique_ptr<Storage> OpenFaultInjectionStorage(const std::string& url,
                                                   FaultInjectionPlan& plan);

}  // namespace zuvararu
