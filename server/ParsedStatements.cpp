/*
 * Looks a statement up under the lock, parses it with the lock released, then locks again to store
 * the result. A UTF-16 text is tried by block, then by content, before it is converted and parsed;
 * UTF-8 texts have a map of their own. Callers share ownership of what they get, so clearing a
 * full map does not free a statement in use.
 */
#include "server/ParsedStatements.h"

namespace zuvararu {

std::shared_ptr<const ClientStatement> ParsedStatements::get(const std::string& sql,
                                                             const Connection& connection) {
  {
    std::lock_guard lock(mutex_);
    auto it = parsed_.find(sql);
    if (it != parsed_.end()) return it->second;
  }
  Parsed statement = parse(sql, connection);
  std::lock_guard lock(mutex_);
  if (parsed_.size() >= kCapacity) parsed_.clear();
  // If another thread stored the same text meanwhile, emplace keeps that entry and this caller
  // returns its own parse.
  parsed_.emplace(sql, statement);
  return statement;
}

std::shared_ptr<const ClientStatement> ParsedStatements::get(const UnicodeString& sql,
                                                             const Connection& connection) {
  const char16_t* block = sql.counted();
  {
    std::lock_guard lock(mutex_);
    if (block)
      for (const SeenBlock& seen : recentBlocks_)
        if (seen.text.counted() == block) return seen.parsed;
    if (auto it = byText_.find(sql.view()); it != byText_.end()) {
      remember(sql, it->second);
      return it->second;
    }
  }
  Parsed statement = parse(sql.toUtf8(), connection);
  std::lock_guard lock(mutex_);
  if (byText_.size() >= kCapacity) byText_.clear();
  byText_.emplace(sql.view(), statement);
  remember(sql, statement);
  return statement;
}

void ParsedStatements::remember(const UnicodeString& sql, const Parsed& parsed) {
  if (!sql.counted()) return;
  recentBlocks_[nextBlock_] = SeenBlock{sql, parsed};
  // After slot 15, (15 + 1) % 16 gives 0, the oldest entry.
  nextBlock_ = (nextBlock_ + 1) % kRecentBlocks;
}

ParsedStatements::Parsed ParsedStatements::parse(const std::string& sql,
                                                 const Connection& connection) const {
  return std::make_shared<const ClientStatement>(
      ParseClientStatement(sql, [&](int n) { return connection.placeholder(n); }));
}

}  // namespace zuvararu
