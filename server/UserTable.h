#pragma once
// The table `user list` prints: one line per user under a line of column titles, the
// columns padded with spaces to their widest cell (counted in characters), the companies
// separated by commas, the last sign-on in the server's local time ("YYYY-MM-DD HH:MM:SS").
// Thread rule: a function of its argument.

#include <string>
#include <vector>

#include "server/DatabaseAdmin.h"
#include "server/ServerExport.h"

namespace zuvararu {

// The table, each line ending in a newline; a line saying there are none when `users` is
// empty.
ZUVARARU_EXPORT std::string UserTable(const std::vector<UserSummary>& users);

}  // namespace zuvararu
