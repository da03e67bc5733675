#pragma once
// Runs an admin command's work on one connection of the database at a URL, a storage
// failure raised as the user's error that names its cause (AdminError).
// Thread rule: call from one thread.

#include <string>

#include "server/ServerErrors.h"
#include "server/storage/Storage.h"

namespace zuvararu {

// Calls body(Connection&) on a connection of the database at `url`.
template <typename F>
void WithDatabase(const std::string& url, F&& body) {
  try {
    auto storage = OpenStorage(url);
    auto c = storage->acquire();
    body(*c);
  } catch (const StorageError& e) {
    throw AdminError(e);
  }
}

}  // namespace zuvararu
