#pragma once
// The one rule every password an administrator sets passes, by `user add` and `user
// passwd` alike: at least kMinPasswordCharacters characters, read from a file that only its
// owner may open (never an argument, which `ps` shows) or typed twice on a terminal without
// echo. The password is never printed.
// Thread rule: call from one thread (the prompt changes the terminal's settings).

#include <stdexcept>
#include <string>

#include "server/ServerExport.h"

namespace zuvararu {

// The shortest password taken, in characters (not bytes).
inline constexpr int kMinPasswordCharacters = 12;

// A password refused, or one that could not be read; what() is the administrator's text.
class ZUVARARU_EXPORT PasswordRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises PasswordRefused when `password` is too short.
ZUVARARU_EXPORT void CheckPasswordPolicy(const std::string& password);
// The first line of `passwordFile` (its CR too taken off) when it is not empty, else the
// password typed on the terminal of standard input; checked by CheckPasswordPolicy. Raises
// PasswordRefused for a file that is missing, empty or open to other users, for two typed
// passwords that differ, and when there is neither a file nor a terminal.
ZUVARARU_EXPORT std::string NewPassword(const std::string& passwordFile);

}  // namespace zuvararu
