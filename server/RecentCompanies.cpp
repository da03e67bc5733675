#include "server/RecentCompanies.h"

namespace zuvararu {

namespace {

// Users whose entries are kept before those of past seconds are dropped.
constexpr size_t kCapacity = 4096;

}  // namespace

RecentCompanies::RecentCompanies(ServerClock clock) : clock_(std::move(clock)) {}

std::vector<int64_t> RecentCompanies::of(const std::string& user,
                                         const std::function<std::vector<int64_t>()>& read) {
  const int64_t t = clock_.seconds();
  {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(user); it != entries_.end() && it->second.at == t)
      return it->second.companies;
  }
  std::vector<int64_t> companies = read();
  std::lock_guard lock(mutex_);
  if (entries_.size() >= kCapacity)
    std::erase_if(entries_, [t](const auto& e) { return e.second.at != t; });
  entries_[user] = Entry{companies, t};
  return companies;
}

}  // namespace zuvararu
