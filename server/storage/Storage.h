#pragma once
// A database reached by URL ("sqlite:PATH" or "postgresql://..."), handing out pooled
// connections. Thread rule: acquire() may be called from any thread; each lease is used
// by one thread and returns its connection to the pool when destroyed.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ServerExport.h"
#include "server/storage/Connection.h"
#include "server/storage/StorageLimits.h"

namespace zuvararu {

class Storage;

class ZUVARARU_EXPORT ConnectionLease {
 public:
  ConnectionLease(Storage& storage, std::unique_ptr<Connection> connection)
      : storage_(&storage), connection_(std::move(connection)) {}
  ConnectionLease(ConnectionLease&&) noexcept = default;
  ConnectionLease& operator=(ConnectionLease&&) = delete;
  ~ConnectionLease();
  Connection& operator*() const noexcept { return *connection_; }
  Connection* operator->() const noexcept { return connection_.get(); }

 private:
  Storage* storage_;
  std::unique_ptr<Connection> connection_;
};

class ZUVARARU_EXPORT Storage {
 public:
  using Factory = std::function<std::unique_ptr<Connection>()>;
  Storage(Factory factory, size_t maxConnections);
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  ~Storage();

  // Waits while every connection is in use.
  ConnectionLease acquire();
  // Closes the idle connections, so that the next acquire() opens a new one: after a
  // connection was lost, the others of the same database are likely lost too (a restart),
  // and only their first use would tell.
  void discardIdle() noexcept;

 private:
  friend class ConnectionLease;
  void release(std::unique_ptr<Connection> connection) noexcept;

  Factory factory_;
  size_t maxConnections_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  size_t open_ = 0;
};

// Raises StorageError when the URL is of neither form or the database cannot be reached.
// Every connection holds its statements to `limits`.
ZUVARARU_EXPORT std::unique_ptr<Storage> OpenStorage(const std::string& url,
                                                     const StorageLimits& limits = {});
// The PostgreSQL low-privilege role names of a database, one per client access kind.
ZUVARARU_EXPORT std::string ClientRoleName(const std::string& database, Access access);

}  // namespace zuvararu
