#include "server/storage/Storage.h"

#include "server/ServerTexts.h"
#include "server/storage/PgConnection.h"
#include "server/storage/SqliteConnection.h"
#include "server/storage/StorageOpenError.h"

namespace zuvararu {

ConnectionLease::~ConnectionLease() {
  // A moved-from lease holds null and returns nothing.
  if (connection_) storage_->release(std::move(connection_));
}

Storage::Storage(Factory factory, size_t maxConnections)
    : factory_(std::move(factory)), maxConnections_(maxConnections) {
  // Open one connection now so that a bad URL fails here, not at the first request.
  open_ = 1;
  release(factory_());
}

Storage::~Storage() = default;

ConnectionLease Storage::acquire() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return ConnectionLease(*this, std::move(connection));
  }
  // The place is reserved before unlocking, so other threads cannot pass the maximum while the
  // factory runs without the lock.
  ++open_;
  lock.unlock();
  try {
    return ConnectionLease(*this, factory_());
  } catch (...) {
    std::lock_guard relock(mutex_);
    // Gives the reserved place back and wakes one waiter, which may then try to open a connection
    // itself.
    --open_;
    freed_.notify_one();
    throw;
  }
}

void Storage::discardIdle() noexcept {
  std::vector<std::unique_ptr<Connection>> discarded;
  {
    std::lock_guard lock(mutex_);
    open_ -= idle_.size();
    discarded.swap(idle_);
    freed_.notify_all();
  }
}

void Storage::release(std::unique_ptr<Connection> connection) noexcept {
  std::lock_guard lock(mutex_);
  // A broken connection leaves the pool; the lower count lets a waiter open a replacement.
  if (connection->healthy())
    idle_.push_back(std::move(connection));
  else
    --open_;
  freed_.notify_one();
}

std::unique_ptr<Storage> OpenStorage(const std::string& url, const StorageLimits& limits) {
  if (url.starts_with("sqlite:")) {
    const std::string path = url.substr(7);
    if (path.empty()) throw StorageOpenError(server_text::kNoSqlitePath, "empty SQLite path");
    return std::make_unique<Storage>(
        [path, limits] { return std::make_unique<SqliteConnection>(path, limits); }, 16);
  }
  if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
    return std::make_unique<Storage>(
        [url, limits] { return std::make_unique<PgConnection>(url, limits); }, 16);
  // Only the scheme is named: the rest may hold a password.
  const size_t colon = url.find(':');
  const std::string scheme = colon == std::string::npos ? url : url.substr(0, colon + 1);
  throw StorageOpenError(server_text::kUnknownDatabaseUrl + scheme + server_text::kDatabaseUrlForms,
                         "unknown database URL form");
}

std::string ClientRoleName(const std::string& database, Access access) {
  return database + "_" + AccessName(access);
}

}  // namespace zuvararu
