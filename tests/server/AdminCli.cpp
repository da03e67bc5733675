#include "tests/server/AdminCli.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zuvararu {

std::string ServerProgram() {
  const char* dir = std::getenv("YANUVA_BIN_DIR");
  std::string bin = dir ? std::string(dir) : std::string();
  if (!std::filesystem::exists(bin + "/zuvararu-server"))
    bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  return bin + "/zuvararu-server";
}

CliRun Cli(const std::string& arguments, const std::string& environment) {
  const std::string command = (environment.empty() ? "" : "env " + environment + " ") +
                              ServerProgram() + " " + arguments + " </dev/null 2>&1";
  CliRun run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace zuvararu
