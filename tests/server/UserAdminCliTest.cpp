// The user commands of the admin command line, run as real processes on each back-end:
// list, passwd (from a file or typed on a terminal), remove (which ends the user's
// sessions), companies, and their refusals with the exit status of each.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "server/AppServerCore.h"
#include "server/DatabaseAdmin.h"
#include "tests/server/AdminCli.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu {

namespace {

constexpr const char* kBadLogin = "Usuario o contraseña no válidos";
constexpr const char* kExpired = "La sesión expiró; vuelva a ingresar";
constexpr const char* kFirstPassword = "Ñandú del 2024";
constexpr const char* kNewPassword = "otra clave bastante larga";

class UserAdminCliTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The last sign-on is shown in the server's local time; here that is UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    db_ = std::make_unique<TestDatabase>(GetParam());
    ASSERT_EQ(cli("init --demo").status, 0);
    ASSERT_EQ(cli("user add carla --type C --companies 1,7 --password-file " +
                  passwordFile(kFirstPassword))
                  .status,
              0);
    openServer();
  }
  void openServer() {
    AppServerOptions options;
    options.clock = [this] { return now_; };
    server_ = OpenAppServer(db_->url(), options);
  }
  void TearDown() override {
    server_.reset();
    unsetenv("YANUVA_SIGNON_LOCK_FAILURES");
    unsetenv("TZ");
    tzset();
  }

  // `arguments` with the test's database.
  CliRun cli(const std::string& arguments) const {
    return Cli(arguments + " --database " + ShellWord(db_->url()));
  }
  // A password file only its owner may read, beside the test's other files.
  std::string passwordFile(const std::string& password) {
    const std::filesystem::path file = folder_ / ("clave" + std::to_string(files_++) + ".txt");
    std::ofstream(file) << password << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    return file.string();
  }
  std::string signOn(const std::string& user, const std::string& password) {
    return server_->signOn(SignOnRequest{"", user, password}).token;
  }
  // The user's line of `user list`, without its name.
  std::string listed(const std::string& user) const {
    const std::string list = cli("user list").output;
    const size_t at = list.find("\n" + user + " ");
    if (at == std::string::npos) return "";
    const size_t end = list.find('\n', at + 1);
    return list.substr(at + 1, end - at - 1);
  }

  // The real time, so that a lock-out the test's clock starts still holds when a command
  // line process reads the system clock.
  int64_t now_ = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<AppServer> server_;
  std::filesystem::path folder_ = std::filesystem::path(::testing::TempDir());
  int files_ = 0;
};

std::string Utc(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

TEST_P(UserAdminCliTest, ListShowsTypeCompaniesLockAndLastSignOn) {
  const CliRun before = cli("user list");
  EXPECT_EQ(before.status, 0);
  EXPECT_EQ(before.output,
            "USUARIO  TIPO  EMPRESAS  BLOQUEADO  ÚLTIMO INGRESO\n"
            "CARLA    C     1,7       no         nunca\n"
            "DEMO     A     1,2,7     no         nunca\n");

  // One failed sign-on locks a user.
  setenv("YANUVA_SIGNON_LOCK_FAILURES", "1", 1);
  openServer();
  signOn("carla", kFirstPassword);
  EXPECT_EQ(listed("CARLA"), "CARLA    C     1,7       no         " + Utc(now_));
  now_ += 60;
  EXPECT_EQ(MessageOf([&] { signOn("demo", "no es la clave"); }), kBadLogin);
  EXPECT_EQ(listed("DEMO"), "DEMO     A     1,2,7     sí         nunca");
  EXPECT_EQ(cli("user unlock demo").status, 0);
  EXPECT_EQ(listed("DEMO"), "DEMO     A     1,2,7     no         nunca");
}

TEST_P(UserAdminCliTest, PasswdTakesANewPasswordByThePolicy) {
  const CliRun shortOne = cli("user passwd carla --password-file " + passwordFile("corta"));
  EXPECT_EQ(shortOne.status, 2);
  EXPECT_EQ(shortOne.output, "zuvararu-server: La contraseña debe tener al menos 12 caracteres\n");
  EXPECT_FALSE(signOn("carla", kFirstPassword).empty());

  const std::string file = passwordFile(kNewPassword);
  const CliRun changed = cli("user passwd carla --password-file " + file);
  EXPECT_EQ(changed.status, 0);
  EXPECT_EQ(changed.output, "Contraseña de CARLA cambiada\n");
  EXPECT_EQ(MessageOf([&] { signOn("carla", kFirstPassword); }), kBadLogin);
  EXPECT_FALSE(signOn("carla", kNewPassword).empty());
}

// What a terminal shows while `user passwd` asks for the password twice, and its exit status.
struct Typed {
  std::string screen;
  int status;
};

Typed TypePasswords(const std::string& arguments, const std::string& first,
                    const std::string& second) {
  const std::string program = ServerProgram();
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", (program + " " + arguments).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Typed typed{"", -1};
  // What the terminal shows next, within a limit so that a stuck program fails the test
  // instead of hanging it; false at the end or past the limit.
  const auto readMore = [&] {
    pollfd ready{terminal, POLLIN, 0};
    char buffer[256];
    if (poll(&ready, 1, 20000) <= 0) return false;
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n <= 0) return false;
    typed.screen.append(buffer, static_cast<size_t>(n));
    return true;
  };
  // Reads until `prompt` shows (or the program ends); once the program has turned the echo
  // off (typed earlier, a flushing tcsetattr would drop the line), types `line`.
  auto answer = [&](const std::string& prompt, const std::string& line) {
    while (typed.screen.find(prompt) == std::string::npos)
      if (!readMore()) return;
    for (int tries = 0; tries < 2000; ++tries) {
      termios mode{};
      if (tcgetattr(terminal, &mode) == 0 && !(mode.c_lflag & ECHO)) break;
      usleep(5000);
    }
    const std::string text = line + "\n";
    EXPECT_EQ(write(terminal, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  answer("Contraseña nueva: ", first);
  answer("Repita la contraseña: ", second);
  while (readMore()) {
  }
  int status = 0;
  pid_t ended = 0;
  for (int tries = 0; tries < 2000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++tries)
    usleep(10000);
  if (ended == 0) {
    ADD_FAILURE() << "the program is still waiting: " << typed.screen;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(terminal);
  typed.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return typed;
}

TEST_P(UserAdminCliTest, PasswdTypedOnATerminalIsNotShown) {
  const std::string arguments = "user passwd carla --database " + ShellWord(db_->url());
  const Typed differ = TypePasswords(arguments, kNewPassword, "otra cosa distinta");
  EXPECT_EQ(differ.status, 2);
  EXPECT_NE(differ.screen.find("zuvararu-server: Las contraseñas no coinciden"), std::string::npos)
      << differ.screen;
  EXPECT_FALSE(signOn("carla", kFirstPassword).empty());

  const Typed typed = TypePasswords(arguments, kNewPassword, kNewPassword);
  EXPECT_EQ(typed.status, 0) << typed.screen;
  EXPECT_NE(typed.screen.find("Contraseña de CARLA cambiada"), std::string::npos) << typed.screen;
  EXPECT_EQ(typed.screen.find("clave bastante"), std::string::npos) << typed.screen;
  EXPECT_FALSE(signOn("carla", kNewPassword).empty());
}

TEST_P(UserAdminCliTest, RemoveEndsTheUsersSessions) {
  const std::string first = signOn("carla", kFirstPassword);
  const std::string second = signOn("carla", kFirstPassword);
  const std::string demo = signOn("demo", "demo");
  const CliRun removed = cli("user remove Carla");
  EXPECT_EQ(removed.status, 0);
  EXPECT_EQ(removed.output, "Usuario CARLA eliminado; sesiones terminadas: 2\n");
  // A session this server found valid holds for the rest of that second.
  now_ += 1;
  for (const std::string& token : {first, second})
    EXPECT_EQ(MessageOf([&] { server_->getRecords(token, "DtsPGnEmpre", {}, {}); }), kExpired);
  EXPECT_EQ(server_->getRecords(demo, "DtsPGnEmpre", {}, {}).rowCount(), 3u);
  EXPECT_EQ(MessageOf([&] { signOn("carla", kFirstPassword); }), kBadLogin);
  EXPECT_EQ(listed("CARLA"), "");
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_USER_COMPANIES WHERE USER_CODE = 'CARLA'"), 0);
}

TEST_P(UserAdminCliTest, CompaniesReplacesTheUsersCompanies) {
  const std::string token = signOn("carla", kFirstPassword);
  EXPECT_EQ(server_->getRecords(token, "DtsPGnEmpre", {}, {}).rowCount(), 2u);
  const CliRun set = cli("user companies carla 2,7");
  EXPECT_EQ(set.status, 0);
  EXPECT_EQ(set.output, "Empresas de CARLA: 2,7\n");
  EXPECT_EQ(listed("CARLA"), "CARLA    C     2,7       no         " + Utc(now_));
  const DataPacket companies = server_->getRecords(token, "DtsPGnEmpre", {}, {});
  ASSERT_EQ(companies.rowCount(), 2u);
  EXPECT_EQ(companies.value(0, 0).toInt() + companies.value(1, 0).toInt(), 2 + 7);
}

// Each refusal with its message and exit status; a refused command changes nothing.
TEST_P(UserAdminCliTest, RefusalsNameTheirCause) {
  const struct {
    const char* label;
    std::string arguments;
    int status;
    const char* message;  // empty: the usage text
  } cases[] = {
      {"passwd of an unknown user",
       "user passwd nadie --password-file " + passwordFile(kNewPassword), 1,
       "zuvararu-server: El usuario NADIE no existe\n"},
      {"remove of an unknown user", "user remove nadie", 1,
       "zuvararu-server: El usuario NADIE no existe\n"},
      {"companies of an unknown user", "user companies nadie 1", 1,
       "zuvararu-server: El usuario NADIE no existe\n"},
      {"an unknown company", "user companies carla 1,5", 1,
       "zuvararu-server: La empresa 5 no existe\n"},
      {"a list that is no list of codes", "user companies carla 1,x", 2,
       "zuvararu-server: La lista de empresas lleva códigos de empresa separados por comas\n"},
      {"a password neither in a file nor typed", "user passwd carla", 2,
       "zuvararu-server: Indique --password-file ARCHIVO, o ejecute el comando en una terminal "
       "para escribir la contraseña\n"},
      {"a password file that is missing", "user passwd carla --password-file /nonexistent/clave", 2,
       "zuvararu-server: El archivo de contraseña /nonexistent/clave no existe o está vacío\n"},
      {"list with a name", "user list carla", 2, ""},
      {"remove without a name", "user remove", 2, ""},
      {"companies without a list", "user companies carla", 2, ""},
      {"an option the action does not take", "user remove carla --type A", 2, ""},
      {"an unknown action", "user rename carla", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const CliRun run = cli(c.arguments);
    EXPECT_EQ(run.status, c.status);
    if (*c.message)
      EXPECT_EQ(run.output, c.message);
    else
      EXPECT_EQ(run.output.rfind("uso: zuvararu-server user add", 0), 0u) << run.output;
  }
  EXPECT_EQ(listed("CARLA"), "CARLA    C     1,7       no         nunca");
  EXPECT_FALSE(signOn("carla", kFirstPassword).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, UserAdminCliTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
