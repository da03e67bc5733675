/*
 * Keeps one list of companies per user, stamped with the second it was read in. The lock is not
 * held between find() and keep(), so two threads may both read; the later keep() replaces the
 * entry.
 */
#include "server/RecentCompanies.h"

namespace zuvararu {

namespace {

// Users whose entries are kept before those of past seconds are dropped.
constexpr size_t kCapacity = 4096;

}  // namespace

RecentCompanies::RecentCompanies(ServerClock clock) : clock_(std::move(clock)) {}

RecentCompanies::Companies RecentCompanies::find(const std::string& user, int64_t second) {
  std::lock_guard lock(mutex_);
  if (auto it = entries_.find(user); it != entries_.end() && it->second.at == second)
    return it->second.companies;
  return nullptr;
}

RecentCompanies::Companies RecentCompanies::keep(const std::string& user, int64_t second,
                                                 std::vector<int64_t> companies) {
  auto kept = std::make_shared<const std::vector<int64_t>>(std::move(companies));
  std::lock_guard lock(mutex_);
  if (entries_.size() >= kCapacity)
    std::erase_if(entries_, [second](const auto& e) { return e.second.at != second; });
  // A caller still holding the replaced list keeps it alive through its own shared_ptr.
  entries_[user] = Entry{kept, second};
  return kept;
}

}  // namespace zuvararu
