// zuvararu-server: the admin command line of the application server.
//   init --database URL [--demo]
//   user add NAME --type TYPE --companies LIST [--password-file FILE] --database URL
//   user passwd NAME [--password-file FILE] --database URL
//   user list|unlock|remove NAME --database URL
//   user companies NAME LIST --database URL
//   backup --database URL --to FILE
//   restore --database URL --from FILE
//   serve [--database URL] --listen HOST:PORT [--tls-cert FILE --tls-key FILE] [--allow-plain-http]
//         [--threads N] [--log-file FILE]
//         [--max-connections N] [--max-connections-per-address N] [--request-timeout SECONDS]
//         [--answer-timeout SECONDS] [--answer-memory MIB]
//   --version, --help
// A password is read from a file that only its owner may read or typed on a terminal, never
// taken as an argument, and never printed (PasswordPolicy). Every file the program creates
// is its user's only (umask 077): the database and its backups hold the password hashes.
// Exit status: 0 done, 1 failed (the message says why), 2 a usage error.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "server/AdminTexts.h"
#include "server/Backup.h"
#include "server/DatabaseAdmin.h"
#include "server/PasswordPolicy.h"
#include "server/ServerSettings.h"
#include "server/UserTable.h"
#include "server/http/ProductVersion.h"
#include "server/http/Serve.h"

namespace zuvararu {
namespace {

const char* const kInitUsage =
    "usage: zuvararu-server init --database URL [--demo]\n"
    "  Creates or upgrades the schema of the database; --demo loads the demo data\n"
    "  (demo user DEMO, password from YANUVA_DEMO_PASSWORD, \"demo\" when unset).\n"
    "  URL is sqlite:PATH or postgresql://...\n";
const char* const kUserUsage =
    "usage: zuvararu-server user add NAME --type TYPE --companies LIST [--password-file FILE] "
    "--database URL\n"
    "  Adds a user of type TYPE permitted the companies in LIST (codes separated by commas).\n"
    "  The password, at least 12 characters, is the first line of FILE, which must be readable\n"
    "  by its owner only (chmod 600); without FILE it is typed twice on the terminal, unseen.\n"
    "usage: zuvararu-server user passwd NAME [--password-file FILE] --database URL\n"
    "  Gives the user a new password, taken as for user add; its open sessions stay open.\n"
    "usage: zuvararu-server user list --database URL\n"
    "  Lists the users: name, type, companies, whether locked out, last sign-on.\n"
    "usage: zuvararu-server user companies NAME LIST --database URL\n"
    "  Permits the user the companies in LIST and no others, from its next request on.\n"
    "usage: zuvararu-server user remove NAME --database URL\n"
    "  Removes the user and ends its sessions.\n"
    "usage: zuvararu-server user unlock NAME --database URL\n"
    "  Lifts the lock-out of a user after failed sign-ons and forgets its failures.\n";
const char* const kBackupUsage =
    "usage: zuvararu-server backup --database URL --to FILE\n"
    "  Writes a backup of the database into FILE (readable by its owner only) while the\n"
    "  server goes on serving: on SQLite a copy of the database file, on PostgreSQL\n"
    "  pg_dump's custom format. FILE is replaced only once the backup is complete.\n"
    "usage: zuvararu-server restore --database URL --from FILE\n"
    "  Restores the backup FILE into a new database (a SQLite file that does not exist yet,\n"
    "  or an empty PostgreSQL database made with createdb), then upgrades it as init does.\n"
    "  Refuses a database that already holds the server's tables.\n";
const char* const kServeUsage =
    "usage: zuvararu-server serve [--database URL] --listen HOST:PORT [--tls-cert FILE --tls-key "
    "FILE] [--threads N]\n"
    "       [--max-connections N] [--max-connections-per-address N] [--request-timeout SECONDS]\n"
    "       [--answer-timeout SECONDS] [--answer-memory MIB] [--allow-plain-http] [--log-file "
    "FILE]\n"
    "  Serves the application server over HTTP (HTTPS with both TLS files) until SIGTERM, which\n"
    "  lets the requests under way finish for 10 seconds at most.\n"
    "  Without --database, the URL is the first line of $CREDENTIALS_DIRECTORY/database-url or\n"
    "  the variable YANUVA_DATABASE_URL, so that it never shows on the command line.\n"
    "  --log-file FILE  appends the log to FILE instead of standard error; SIGHUP reopens it.\n"
    "  On an address other machines reach (not 127.0.0.1, ::1 or localhost) it needs both TLS\n"
    "  files, and refuses to start while the demo user DEMO still has the demo password.\n"
    "  --allow-plain-http  serves plain HTTP on such an address, for a proxy in front that\n"
    "               encrypts.\n"
    "  --threads N  worker threads of the HTTP server, 1 to 256 (default 8); each serves\n"
    "               many connections.\n"
    "  --max-connections N  open connections at most, 1 to 100000 (default 1000); near it the\n"
    "               connections idle longest are closed to make room for new ones.\n"
    "  --max-connections-per-address N  open connections from one client address at most,\n"
    "               1 to 100000 (default 64); a flood from one address leaves room for others.\n"
    "  --request-timeout SECONDS  time a connection has to send a whole request after it\n"
    "               opens or after its last answer, 1 to 3600 (default 30).\n"
    "  --answer-timeout SECONDS  time a client has to read a whole answer, 1 to 3600\n"
    "               (default 60); then its connection is closed and the answer freed.\n"
    "  --answer-memory MIB  memory for answers clients have not read yet, 1 to 65536\n"
    "               (default 256); past it, large answers get 503 until clients read or go.\n";
const char* const kUsage =
    "usage: zuvararu-server init|user add|user passwd|user list|user companies|user remove|"
    "user unlock|backup|restore|serve ... (--help on each); --help lists them all; --version\n";
const char* const kOptions =
    "zuvararu-server --version  prints the product and its version.\n"
    "zuvararu-server --help     prints this help.\n";

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  bool help = false;
};

// Options of the form "--name value" or "--name=value"; `flags` take no value.
bool Parse(int argc, char** argv, int first, const std::vector<std::string>& valued,
           const std::vector<std::string>& flags, Arguments& out) {
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t equals = arg.find('=');
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg.starts_with("--")) {
      const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
      const bool valuedName = std::find(valued.begin(), valued.end(), name) != valued.end();
      if (equals == std::string::npos &&
          std::find(flags.begin(), flags.end(), name) != flags.end()) {
        out.options[name] = "1";
      } else if (valuedName && equals != std::string::npos) {
        out.options[name] = arg.substr(equals + 1);
      } else if (valuedName && i + 1 < argc) {
        out.options[name] = argv[++i];
      } else {
        std::fprintf(stderr, "zuvararu-server: unknown or incomplete option %s\n", arg.c_str());
        return false;
      }
    } else {
      out.positional.push_back(arg);
    }
  }
  return true;
}

int Usage(const char* text, bool help) {
  std::fputs(text, help ? stdout : stderr);
  return help ? 0 : 2;
}

// Every command with its options, then the program's own options.
int Help() {
  for (const char* text : {kInitUsage, kUserUsage, kBackupUsage, kServeUsage, kOptions})
    std::fputs(text, stdout);
  std::fputs(SettingsHelp().c_str(), stdout);
  return 0;
}

// A number from `lowest` to `highest`, written as digits only.
bool ParseNumber(const std::string& text, unsigned lowest, unsigned highest, unsigned& number) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const unsigned long value = std::stoul(text);
  if (value < lowest || value > highest) return false;
  number = static_cast<unsigned>(value);
  return true;
}

bool ParseCompanies(const std::string& list, std::vector<long>& companies) {
  std::stringstream stream(list);
  std::string item;
  while (std::getline(stream, item, ',')) {
    char* end = nullptr;
    const long code = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || code < 0 || code > 32767) return false;
    companies.push_back(code);
  }
  return !companies.empty();
}

int Init(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, 2, {"database"}, {"demo"}, args)) return Usage(kInitUsage, false);
  if (args.help) return Usage(kInitUsage, true);
  if (!args.positional.empty() || !args.options.count("database")) return Usage(kInitUsage, false);
  InitializeDatabase(args.options["database"], args.options.count("demo") != 0);
  std::printf("database ready\n");
  return 0;
}

// `user add` and `user passwd`: the password checked by the policy, or exit status 2.
bool NewPasswordOrUsage(Arguments& args, std::string& password) {
  try {
    password = NewPassword(args.options["password-file"]);
    return true;
  } catch (const PasswordRefused& e) {
    std::fprintf(stderr, "zuvararu-server: %s\n", e.what());
    return false;
  }
}

int User(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, 2, {"type", "companies", "password-file", "database"}, {}, args))
    return Usage(kUserUsage, false);
  if (args.help) return Usage(kUserUsage, true);
  const std::string action = args.positional.empty() ? "" : args.positional[0];
  // The options each action takes besides --database, and its positional arguments.
  const struct {
    const char* action;
    size_t positional;
    std::vector<std::string> options;
  } forms[] = {{"add", 2, {"type", "companies", "password-file"}},
               {"passwd", 2, {"password-file"}},
               {"list", 1, {}},
               {"companies", 3, {}},
               {"remove", 2, {}},
               {"unlock", 2, {}}};
  const auto form = std::find_if(std::begin(forms), std::end(forms),
                                 [&](const auto& f) { return action == f.action; });
  if (form == std::end(forms) || args.positional.size() != form->positional ||
      !args.options.count("database"))
    return Usage(kUserUsage, false);
  for (const auto& [name, value] : args.options)
    if (name != "database" &&
        std::find(form->options.begin(), form->options.end(), name) == form->options.end())
      return Usage(kUserUsage, false);
  const std::string& url = args.options["database"];
  const std::string name = action == "list" ? "" : args.positional[1];
  if (action == "add") {
    if (!args.options.count("type") || !args.options.count("companies"))
      return Usage(kUserUsage, false);
    std::vector<long> companies;
    if (!ParseCompanies(args.options["companies"], companies)) {
      std::fprintf(stderr, "zuvararu-server: %s\n", admin_text::kBadCompanies);
      return 2;
    }
    std::string password;
    if (!NewPasswordOrUsage(args, password)) return 2;
    AddUser(url, name, args.options["type"], companies, password);
    std::printf("user added\n");
  } else if (action == "passwd") {
    std::string password;
    if (!NewPasswordOrUsage(args, password)) return 2;
    ChangePassword(url, name, password);
    std::printf("%s\n", admin_text::PasswordChanged(UserCode(name)).c_str());
  } else if (action == "list") {
    std::fputs(UserTable(ListUsers(url)).c_str(), stdout);
  } else if (action == "companies") {
    std::vector<long> companies;
    if (!ParseCompanies(args.positional[2], companies)) {
      std::fprintf(stderr, "zuvararu-server: %s\n", admin_text::kBadCompanyList);
      return 2;
    }
    SetUserCompanies(url, name, companies);
    std::printf("%s\n", admin_text::CompaniesSet(UserCode(name), args.positional[2]).c_str());
  } else if (action == "remove") {
    const int sessions = RemoveUser(url, name);
    std::printf("%s\n", admin_text::UserRemoved(UserCode(name), sessions).c_str());
  } else {
    UnlockUser(url, name);
    std::printf("user unlocked\n");
  }
  return 0;
}

// backup --to FILE and restore --from FILE.
int Backup(int argc, char** argv, bool restore) {
  const std::string fileOption = restore ? "from" : "to";
  Arguments args;
  if (!Parse(argc, argv, 2, {"database", fileOption}, {}, args)) return Usage(kBackupUsage, false);
  if (args.help) return Usage(kBackupUsage, true);
  if (!args.positional.empty() || !args.options.count("database") ||
      !args.options.count(fileOption))
    return Usage(kBackupUsage, false);
  const std::string& url = args.options["database"];
  const std::string& file = args.options[fileOption];
  if (restore) {
    RestoreDatabase(url, file);
    std::printf("%s\n", admin_text::Restored(file).c_str());
  } else {
    BackUpDatabase(url, file);
    std::printf("%s\n", admin_text::BackupWritten(file).c_str());
  }
  return 0;
}

int Serve(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, 2,
             {"database", "listen", "tls-cert", "tls-key", "threads", "max-connections",
              "max-connections-per-address", "request-timeout", "answer-timeout", "answer-memory",
              "log-file"},
             {"allow-plain-http"}, args))
    return Usage(kServeUsage, false);
  if (args.help) return Usage(kServeUsage, true);
  if (const std::string malformed = MalformedSetting(); !malformed.empty()) {
    std::fprintf(stderr, "zuvararu-server: %s\n", malformed.c_str());
    return 2;
  }
  if (!args.positional.empty() || !args.options.count("listen") ||
      args.options.count("tls-cert") != args.options.count("tls-key"))
    return Usage(kServeUsage, false);
  http::ServeOptions options{args.options["database"],
                             args.options["listen"],
                             args.options["tls-cert"],
                             args.options["tls-key"],
                             args.options.count("allow-plain-http") != 0,
                             args.options["log-file"]};
  const struct {
    const char* name;
    unsigned highest;
    unsigned& value;
  } numbers[] = {{"threads", 256, options.threads},
                 {"max-connections", 100000, options.maxConnections},
                 {"max-connections-per-address", 100000, options.maxConnectionsPerAddress},
                 {"request-timeout", 3600, options.requestTimeoutSeconds},
                 {"answer-timeout", 3600, options.answerTimeoutSeconds},
                 {"answer-memory", 65536, options.answerMemoryMiB}};
  for (const auto& number : numbers) {
    if (args.options.count(number.name) &&
        !ParseNumber(args.options[number.name], 1, number.highest, number.value)) {
      std::fprintf(stderr, "zuvararu-server: --%s takes a number from 1 to %u\n", number.name,
                   number.highest);
      return 2;
    }
  }
  return http::RunServe(options);
}

// The program: the command in argv[1] and its arguments.
int Run(int argc, char** argv) {
  if (argc < 2) return Usage(kUsage, false);
  const std::string command = argv[1];
  try {
    if (command == "init") return Init(argc, argv);
    if (command == "user") return User(argc, argv);
    if (command == "backup") return Backup(argc, argv, false);
    if (command == "restore") return Backup(argc, argv, true);
    if (command == "serve") return Serve(argc, argv);
    if (command == "--help" || command == "-h") return Help();
    if (command == "--version") {
      std::printf("zuvararu-server %s\n", http::kProductVersion);
      return 0;
    }
  } catch (const EDatabaseError& e) {
    std::fprintf(stderr, "zuvararu-server: %s\n", e.what());
    return 1;
  }
  return Usage(kUsage, false);
}

}  // namespace
}  // namespace zuvararu

int main(int argc, char** argv) {
  umask(077);
  return zuvararu::Run(argc, argv);
}
