#pragma once
// Who made a change and when, as the server stamps it: the session's user and the
// server's time (ServerClock), never what a client sent.
// Thread rule: a value type.

#include <string>

namespace zuvararu {

struct ChangeStamp {
  std::string user;  // the session's user code
  std::string time;  // the storage's timestamp text, "YYYY-MM-DD HH:MM:SS.mmm"
};

}  // namespace zuvararu
