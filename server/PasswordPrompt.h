#pragma once
// Reads a secret typed on the terminal of standard input without showing it: echo is off
// while the line is read and comes back on however the read ends.
// Thread rule: call from one thread; it changes the terminal's settings for the read.

#include <string>

namespace zuvararu {

bool StandardInputIsTerminal();
// Writes `prompt` to standard error and returns the line typed (without its end); an empty
// text at the end of input. Requires: StandardInputIsTerminal().
std::string PromptWithoutEcho(const char* prompt);

}  // namespace zuvararu
