/*
 * Holds the table lists that confine client-written statements, one list for each kind of access,
 * and answers from them which tables a kind may read or write. The lists are built on first use
 * and live as long as the program, so the returned references stay valid.
 */
#include "server/storage/Access.h"

namespace zuvararu {

const std::vector<std::string>& ReadableTables(Access access) {
  static const std::vector<std::string> none;
  static const std::vector<std::string> lookup{"NM_CONTR", "BI_EMPLE", "BI_FAMIL", "GN_TERCE",
                                               "NM_CONCE", "NM_TPROT", "NM_MDEJA"};
  static const std::vector<std::string> plan{"NM_PLEDU"};
  static const std::vector<std::string> company{"GN_EMPRE"};
  static const std::vector<std::string> counter{"GN_CORMT"};
  switch (access) {
    case Access::Lookup:
      return lookup;
    case Access::Plan:
      return plan;
    case Access::Company:
      return company;
    case Access::Counter:
      return counter;
    // The empty list means that no client table list applies, not that the server may read
    // nothing.
    case Access::Server:
      break;
  }
  return none;
}

const std::vector<std::string>& ClientReadableTables() {
  // Joined once from the lists above. Nothing removes repeats: each table appears once because no
  // two kinds share one.
  static const std::vector<std::string> all = [] {
    std::vector<std::string> tables;
    for (Access access : {Access::Lookup, Access::Plan, Access::Company, Access::Counter})
      for (const std::string& table : ReadableTables(access)) tables.push_back(table);
    return tables;
  }();
  return all;
}

bool WritableTable(Access access, const std::string& table) {
  return access == Access::Counter && table == "GN_CORMT";
}

const char* AccessName(Access access) noexcept {
  switch (access) {
    case Access::Server:
      return "server";
    case Access::Lookup:
      return "lookup";
    case Access::Plan:
      return "plan";
    case Access::Company:
      return "company";
    case Access::Counter:
      return "counter";
  }
  // For a value outside the enumeration, such as one made by a cast.
  return "?";
}

}  // namespace zuvararu
