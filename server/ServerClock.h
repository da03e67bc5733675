#pragma once
// The server's own time, for what the server stamps (notes, the change history): the
// clock of AppServerOptions (seconds since 1970, tests move it) read in the server's
// local time zone. A client's time is never used for a stamp.
// Thread rule: safe from several threads when the clock function is.

#include <cstdint>
#include <functional>
#include <string>

#include "server/ServerExport.h"

namespace zuvararu {

class ServerClock {
 public:
  // An empty `clock` reads the system clock.
  explicit ServerClock(std::function<int64_t()> clock);

  int64_t seconds() const;
  // Now as the storage's timestamp text "YYYY-MM-DD HH:MM:SS.000", local time.
  std::string timestamp() const;

 private:
  std::function<int64_t()> clock_;
};

// `seconds` since 1970 as local timestamp text "YYYY-MM-DD HH:MM:SS.000".
ZUVARARU_EXPORT std::string LocalTimestamp(int64_t seconds);

}  // namespace zuvararu
