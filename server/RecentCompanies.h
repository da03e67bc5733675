#pragma once
// RecentCompanies: the companies each user may read (ZR_USER_COMPANIES) as read from the
// database in the current second of the server's clock. Within that second a look-up
// takes them from here instead of reading them again, so a clerk's burst of look-ups
// costs one read of them a second, like the session itself (SessionStore). A grant or a
// withdrawal made by any process on the database therefore takes effect here within a
// second, as a sign-off does. Writes do not use it: they read the companies afresh.
// Thread rule: safe from several threads (the entries are guarded by their own mutex).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/ServerClock.h"

namespace zuvararu {

class RecentCompanies {
 public:
  using Companies = std::shared_ptr<const std::vector<int64_t>>;

  explicit RecentCompanies(ServerClock clock);

  // The user's companies: those `read()` gave in this second, or else what it gives now.
  template <typename Read>
  Companies of(const std::string& user, Read&& read) {
    const int64_t second = clock_.seconds();
    if (Companies kept = find(user, second)) return kept;
    return keep(user, second, read());
  }

 private:
  struct Entry {
    Companies companies;
    int64_t at = 0;  // the second of the clock they were read in
  };
  Companies find(const std::string& user, int64_t second);
  Companies keep(const std::string& user, int64_t second, std::vector<int64_t> companies);

  ServerClock clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;  // by user; guarded by mutex_
};

}  // namespace zuvararu
