// The admin command line: exact forms, help, and a password that is never printed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/AppServerCore.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu {

namespace {

// What one run of the program left behind: its exit status and everything it printed on either
// stream.
struct CliRun {
  int status;
  std::string output;
};

// Runs the program through the shell and waits for it to end. The shell splits the arguments, so a
// path with spaces would need quoting by the caller.
CliRun Cli(const std::string& arguments) {
  // The command line program is built next to this test.
  const char* dir = std::getenv("YANUVA_BIN_DIR");
  std::string bin = dir ? std::string(dir) : std::string();
  if (!std::filesystem::exists(bin + "/zuvararu-server"))
    bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  // Joining the error stream to the output lets the tests see error messages, and lets them search
  // both streams for a password.
  const std::string command = bin + "/zuvararu-server " + arguments + " 2>&1";
  CliRun run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, from which the exit code must be taken; -1 marks a program that
  // did not exit by itself, for example one ended by a signal.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(AdminCliTest, HelpOfEachCommand) {
  struct Case {
    const char* arguments;
    const char* usage;
  } cases[] = {
      {"init --help", "usage: zuvararu-server init --database URL [--demo]"},
      {"user add --help",
       "usage: zuvararu-server user add NAME --type TYPE --companies LIST --password-file FILE "
       "--database URL"},
      {"serve --help",
       "usage: zuvararu-server serve --database URL --listen HOST:PORT [--tls-cert FILE --tls-key "
       "FILE] [--threads N]\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // output begins with the usage text.
    EXPECT_EQ(run.output.rfind(c.usage, 0), 0u) << run.output;
  }
  // Mistakes in the command line exit with 2; a well-formed request that is refused, such as a
  // repeated user below, exits with 1.
  EXPECT_EQ(Cli("init").status, 2);
  EXPECT_EQ(Cli("user add X --type A --database sqlite:x").status, 2);
  EXPECT_EQ(Cli("user add X --password secreto").status, 2);
}

TEST(AdminCliTest, ServeTakesItsWorkerThreadsFromOneTo256) {
  EXPECT_NE(
      Cli("serve --help")
          .output.find("  --threads N  worker threads of the HTTP server, 1 to 256 (default 8)"),
      std::string::npos);
  // The other required options are present, so the refusal can come only from --threads. The
  // values 0 and 257 lie just outside the range, and 8x checks that trailing characters are not
  // ignored.
  const char* const kServe = "serve --database sqlite:/nonexistent/x.db --listen 127.0.0.1:1 ";
  struct Case {
    const char* threads;
    const char* message;
  } cases[] = {
      {"--threads 0", "zuvararu-server: --threads takes a number from 1 to 256\n"},
      {"--threads 257", "zuvararu-server: --threads takes a number from 1 to 256\n"},
      {"--threads 8x", "zuvararu-server: --threads takes a number from 1 to 256\n"},
      {"--threads -1", "zuvararu-server: --threads takes a number from 1 to 256\n"},
      {"--threads", "zuvararu-server: unknown or incomplete option --threads\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(kServe + std::string(c.threads));
    EXPECT_EQ(run.status, 2) << c.threads;
    EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << c.threads << ": " << run.output;
  }
}

TEST(AdminCliTest, InitThenAddUserWhoCanSignOn) {
  TestDatabase db("sqlite");
  const std::string url = db.url();
  ASSERT_EQ(Cli("init --database " + url + " --demo").status, 0);
  // Skipping seven characters removes "sqlite:" and leaves the database path, so the password file
  // lands beside the database.
  const std::filesystem::path file =
      std::filesystem::path(url.substr(7)).parent_path() / "clave.txt";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program reads it. Its line break is not part of the password: the sign-on below works
  // without it.
  std::ofstream(file) << "Ñandú 2024\n";
  const CliRun added = Cli("user add carla --type C --companies 1,7 --password-file " +
                           file.string() + " --database " + url);
  EXPECT_EQ(added.status, 0) << added.output;
  EXPECT_EQ(added.output.find("Ñandú"), std::string::npos);

  // The name differs from the first one only in its capitals and must still count as taken.
  const CliRun again = Cli("user add CARLA --type C --companies 1 --password-file " +
                           file.string() + " --database " + url);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("El usuario CARLA ya existe"), std::string::npos) << again.output;
  const CliRun missing = Cli("user add PEPE --type C --companies 5 --password-file " +
                             file.string() + " --database " + url);
  EXPECT_NE(missing.output.find("La empresa 5 no existe"), std::string::npos) << missing.output;

  auto server = OpenAppServer(url);
  const std::string token = server->signOn(SignOnRequest{"", "CARLA", "Ñandú 2024"}).token;
  // Two rows, one for each company given to the user, 1 and 7.
  EXPECT_EQ(server->getRecords(token, "DtsPGnEmpre", {}, {}).rowCount(), 2u);
}

}  // namespace

}  // namespace zuvararu
