#pragma once
// ParsedStatements: the parsed form of each statement text a server has seen, so that a
// look-up a clerk's window repeats hundreds of times is parsed once. One cache serves one
// database: its connections all write the same placeholders. Bounded: when full it starts
// afresh. A client's statement, which arrives in UTF-16, is found by that text itself, so
// that a repeated look-up is not converted to UTF-8 again; a text arriving in one of the
// last blocks seen (a window's statement handed over in the same process) is found by
// that block alone, since a block that is shared is never written again.
// Thread rule: safe from several threads at once.

#include <array>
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
  // The text is held so that its block stays alive, and so unchanged, while it is a key.
  struct SeenBlock {
    UnicodeString text;
    Parsed parsed;
  };
  Parsed parse(const std::string& sql, const Connection& connection) const;
  // Keys `parsed` by the block of `sql` too, in place of the oldest block remembered.
  // Requires: mutex_ held.
  void remember(const UnicodeString& sql, const Parsed& parsed);

  static constexpr size_t kCapacity = 1024;
  std::mutex mutex_;
  std::unordered_map<std::string, Parsed> parsed_;  // guarded by mutex_
  std::unordered_map<std::u16string, Parsed, TextHash, std::equal_to<>>
      byText_;  // guarded by mutex_
  static constexpr size_t kRecentBlocks = 16;
  std::array<SeenBlock, kRecentBlocks> recentBlocks_;  // guarded by mutex_
  size_t nextBlock_ = 0;                               // guarded by mutex_
};

}  // namespace zuvararu
