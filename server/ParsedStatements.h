#pragma once
// ParsedStatements: the parsed form of each statement text a server has seen, so that a
// look-up a clerk's window repeats hundreds of times is parsed once. One cache serves one
// database: its connections all write the same placeholders. Bounded: when full it starts
// afresh. A client's statement, which arrives in UTF-16, is found by that text itself, so
// that a repeated look-up is not converted to UTF-8 again.
// Thread rule: safe from several threads at once.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/rtl/UnicodeString.h"
#include "server/ClientStatement.h"
#include "server/ServerExport.h"
#include "server/storage/Connection.h"

namespace zuvararu {

class ZUVARARU_EXPORT ParsedStatements {
 public:
  std::shared_ptr<const ClientStatement> get(const std::string& sql, const Connection& connection);
  std::shared_ptr<const ClientStatement> get(const UnicodeString& sql,
                                             const Connection& connection);

 private:
  // Finds a UTF-16 key by a view of it, with no copy made for the search.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const noexcept {
      return std::hash<std::u16string_view>()(text);
    }
  };
  using Parsed = std::shared_ptr<const ClientStatement>;
  Parsed parse(const std::string& sql, const Connection& connection) const;

  static constexpr size_t kCapacity = 1024;
  std::mutex mutex_;
  std::unordered_map<std::string, Parsed> parsed_;  // guarded by mutex_
  std::unordered_map<std::u16string, Parsed, TextHash, std::equal_to<>>
      byText_;  // guarded by mutex_
};

}  // namespace zuvararu
