#pragma once
// Runs another program as a child process and waits for it: its arguments go to it as they
// are, one by one (never through a shell), and its environment is this process's with some
// variables set (a secret among them stays off the command line, which `ps` shows to every
// user). Its standard error is this process's, so its own messages reach the administrator.
// Thread rule: call from one thread at a time.

#include <string>
#include <utility>
#include <vector>

namespace zuvararu {

struct ChildOutcome {
  bool started = false;  // false: the program could not be run (not installed)
  int exitCode = -1;     // when it exited; -1 when a signal ended it
  int signal = 0;        // the signal that ended it, or 0
  bool succeeded() const { return started && exitCode == 0; }
};

// Runs `arguments` (the program, found on PATH, then its arguments) with `environment`
// (name, value) added to or replacing this process's, its standard output going to the open
// file `standardOutput` (-1: this process's).
ChildOutcome RunChild(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment,
                      int standardOutput = -1);

}  // namespace zuvararu
