#pragma once
// ParsedStatements: the parsed form of each statement text a server has seen, so that a
// look-up a clerk's window repeats hundreds of times is parsed once. One cache serves one
// database: its connections all write the same placeholders. Bounded: when full it starts
// afresh. Thread rule: safe from several threads at once.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/ClientStatement.h"
#include "server/ServerExport.h"
#include "server/storage/Connection.h"

namespace zuvararu {

class ZUVARARU_EXPORT ParsedStatements {
 public:
  std::shared_ptr<const ClientStatement> get(const std::string& sql, const Connection& connection);

 private:
  static constexpr size_t kCapacity = 1024;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const ClientStatement>> parsed_;
};

}  // namespace zuvararu
