#pragma once
// The session globals as `name=value` lines, for --session: every global in its order of
// declaration, the items of gSlParams as `gSlParams[i]=value`, and the two passwords
// masked. Thread rule: user-interface thread only (reads the session globals).

#include <string>
#include <vector>

// The mask shown for a password that is not empty; an empty one shows as empty.
inline constexpr char kPasswordMask[] = "********";

std::vector<std::string> SessionReport();
