#pragma once
// Runs the real zuvararu-server admin command line, built next to the tests, as an
// administrator would, and collects what it printed.

#include <string>

namespace zuvararu {

struct CliRun {
  int status;          // the exit status; -1 when a signal ended it
  std::string output;  // standard output and standard error, as printed
};

// The path of the zuvararu-server program built next to the tests.
std::string ServerProgram();
// Runs `zuvararu-server arguments` through the shell, standard input from /dev/null, with
// `environment` ("NAME=value ..." as shell words) set for it.
CliRun Cli(const std::string& arguments, const std::string& environment = {});
// `text` as one shell word.
std::string ShellWord(const std::string& text);

}  // namespace zuvararu
