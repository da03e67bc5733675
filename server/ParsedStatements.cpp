#include "server/ParsedStatements.h"

namespace zuvararu {

std::shared_ptr<const ClientStatement> ParsedStatements::get(const std::string& sql,
                                                             const Connection& connection) {
  {
    std::lock_guard lock(mutex_);
    auto it = parsed_.find(sql);
    if (it != parsed_.end()) return it->second;
  }
  auto statement = std::make_shared<const ClientStatement>(
      ParseClientStatement(sql, [&](int n) { return connection.placeholder(n); }));
  std::lock_guard lock(mutex_);
  if (parsed_.size() >= kCapacity) parsed_.clear();
  parsed_.emplace(sql, statement);
  return statement;
}

}  // namespace zuvararu
