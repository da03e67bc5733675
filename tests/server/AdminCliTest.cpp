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

struct CliRun {
  int status;
  std::string output;
};

CliRun Cli(const std::string& arguments) {
  // The command line program is built next to this test.
  const char* dir = std::getenv("YANUVA_BIN_DIR");
  std::string bin = dir ? std::string(dir) : std::string();
  if (!std::filesystem::exists(bin + "/zuvararu-server"))
    bin = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const std::string command = bin + "/zuvararu-server " + arguments + " 2>&1";
  CliRun run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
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
       "usage: zuvararu-server serve [--database URL] --listen HOST:PORT [--tls-cert FILE "
       "--tls-key FILE] [--threads N]\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments;
    EXPECT_EQ(run.output.rfind(c.usage, 0), 0u) << run.output;
  }
  EXPECT_EQ(Cli("init").status, 2);
  EXPECT_EQ(Cli("user add X --type A --database sqlite:x").status, 2);
  EXPECT_EQ(Cli("user add X --password secreto").status, 2);
}

TEST(AdminCliTest, ServeTakesItsWorkerThreadsFromOneTo256) {
  EXPECT_NE(
      Cli("serve --help")
          .output.find("  --threads N  worker threads of the HTTP server, 1 to 256 (default 8)"),
      std::string::npos);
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
  const std::filesystem::path file =
      std::filesystem::path(url.substr(7)).parent_path() / "clave.txt";
  std::ofstream(file) << "Ñandú del 2024\n";
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const CliRun added = Cli("user add carla --type C --companies 1,7 --password-file " +
                           file.string() + " --database " + url);
  EXPECT_EQ(added.status, 0) << added.output;
  EXPECT_EQ(added.output.find("Ñandú"), std::string::npos);

  const CliRun again = Cli("user add CARLA --type C --companies 1 --password-file " +
                           file.string() + " --database " + url);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("El usuario CARLA ya existe"), std::string::npos) << again.output;
  const CliRun missing = Cli("user add PEPE --type C --companies 5 --password-file " +
                             file.string() + " --database " + url);
  EXPECT_NE(missing.output.find("La empresa 5 no existe"), std::string::npos) << missing.output;

  auto server = OpenAppServer(url);
  const std::string token = server->signOn(SignOnRequest{"", "CARLA", "Ñandú del 2024"}).token;
  EXPECT_EQ(server->getRecords(token, "DtsPGnEmpre", {}, {}).rowCount(), 2u);
}

// A password of 12 characters at least (11 of them two bytes each here), in a file only its owner
// may open; a refused user is not added.
TEST(AdminCliTest, AddUserRefusesAShortPasswordAndAFileOthersMayOpen) {
  TestDatabase db("sqlite");
  const std::string url = db.url();
  ASSERT_EQ(Cli("init --demo --database " + url).status, 0);
  const std::filesystem::path dir = std::filesystem::path(url.substr(7)).parent_path();
  using std::filesystem::perms;
  const struct {
    const char* label;
    const char* password;
    perms mode;
    const char* message;  // empty: added
  } cases[] = {
      {"eleven characters", "ñññññññññññ", perms::owner_read | perms::owner_write,
       "zuvararu-server: the password must have at least 12 characters\n"},
      {"readable by the group", "una clave bastante larga", perms::owner_read | perms::group_read,
       "zuvararu-server: the password file FILE is open to other users; make it its owner's only "
       "(chmod 600 FILE)\n"},
      {"writable by others", "una clave bastante larga", perms::owner_read | perms::others_write,
       "zuvararu-server: the password file FILE is open to other users; make it its owner's only "
       "(chmod 600 FILE)\n"},
      {"twelve characters", "ñññññññññññ.", perms::owner_read, ""},
  };
  int added = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::filesystem::path file = dir / ("clave" + std::to_string(added) + ".txt");
    std::filesystem::remove(file);
    std::ofstream(file) << c.password << "\n";
    std::filesystem::permissions(file, c.mode);
    const CliRun run =
        Cli("user add U" + std::to_string(added) + " --type C --companies 1 --password-file " +
            file.string() + " --database " + url);
    std::string message = c.message;
    for (size_t at; (at = message.find("FILE")) != std::string::npos;)
      message.replace(at, 4, file.string());
    EXPECT_EQ(run.output, *c.message ? message : "user added\n");
    EXPECT_EQ(run.status, *c.message ? 2 : 0);
    if (!*c.message) ++added;
  }
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZR_USERS WHERE USER_CODE <> 'DEMO'"), added);
}

}  // namespace

}  // namespace zuvararu
