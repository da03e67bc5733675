// `zuvararu-server --version` and `--help` as a real child process: the version line, and a
// help that names every command and the serve options, on standard output with exit code 0.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/server/http/ServeProcess.h"

namespace zuvararu::http {

namespace {

// Starts the server program with a few command lines and checks its exit code and text.
// RunPrinting sends the child's standard output to a file, waits for the exit and returns both as
// a Printed. The limit test starts its own ServeProcess, as it needs the error log instead.
struct Printed {
  int code;
  std::string out;
};

Printed RunPrinting(const std::vector<std::string>& args) {
  const std::string dir =
      std::filesystem::temp_directory_path() / ("yanuva-cli-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  ServeProcess process(args, dir + "/err.txt", dir + "/out.txt");
  // Waiting comes before opening the file, so the text read is what the finished child wrote and
  // not just a part of it.
  Printed printed{process.wait(), {}};
  std::ifstream in(dir + "/out.txt");
  std::ostringstream text;
  text << in.rdbuf();
  printed.out = text.str();
  // The text is in memory by now. The path depends only on the process id, so a second call in the
  // same test, as for `serve --help`, creates it afresh.
  std::filesystem::remove_all(dir);
  return printed;
}

TEST(ServerCommandLine, VersionPrintsTheProductAndItsVersion) {
  const Printed printed = RunPrinting({"--version"});
  EXPECT_EQ(printed.code, 0);
  EXPECT_EQ(printed.out, "zuvararu-server 1.0.0\n");
}

TEST(ServerCommandLine, HelpListsEveryCommandAndTheServeOptions) {
  const Printed printed = RunPrinting({"--help"});
  EXPECT_EQ(printed.code, 0);
  for (const char* part :
       {"zuvararu-server init --database URL", "zuvararu-server user add NOMBRE",
        "zuvararu-server serve [--database URL] --listen HOST:PUERTO", "--max-connections N",
        "--max-connections-per-address N", "--request-timeout SEGUNDOS", "--threads N",
        "zuvararu-server --version"})
    EXPECT_NE(printed.out.find(part), std::string::npos) << part << "\n" << printed.out;
  // Each command keeps its own help.
  EXPECT_EQ(RunPrinting({"serve", "--help"}).out.find("zuvararu-server init"), std::string::npos);
}

TEST(ServerCommandLine, AServeLimitOutOfRangeIsRefusedWithTheReason) {
  for (const char* option :
       {"--max-connections", "--max-connections-per-address", "--request-timeout"}) {
    const std::string dir = std::filesystem::temp_directory_path() / "yanuva-cli-limit";
    std::filesystem::create_directories(dir);
    // The value 0 lies just below the lowest one accepted, 1. The database path does not exist
    // either, yet the message must be about the limit.
    ServeProcess process(
        {"serve", "--database", "sqlite:/nonexistent/x.db", "--listen", "127.0.0.1:0", option, "0"},
        dir + "/err.txt");
    EXPECT_EQ(process.wait(), 2) << option;
    EXPECT_NE(process.log().find(std::string(option) + " takes a number from 1 to"),
              std::string::npos)
        << process.log();
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

}  // namespace zuvararu::http
