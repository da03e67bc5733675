// zuvararu-server: the admin command line of the application server.
//   init --database URL [--demo]
//   user add NAME --type TYPE --companies LIST --password-file FILE --database URL
//   user unlock NAME --database URL
//   serve [--database URL] --listen HOST:PORT [--tls-cert FILE --tls-key FILE] [--allow-plain-http]
//         [--threads N] [--log-file FILE]
//         [--max-connections N] [--max-connections-per-address N] [--request-timeout SECONDS]
//         [--answer-timeout SECONDS] [--answer-memory MIB]
//   --version, --help
// A password is read from a file that only its owner may read, never taken as an argument,
// and never printed. Every file the program creates is its user's only (umask 077): the
// database holds the password hashes.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "server/DatabaseAdmin.h"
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
    "usage: zuvararu-server user add NAME --type TYPE --companies LIST --password-file FILE "
    "--database URL\n"
    "  Adds a user of type TYPE permitted the companies in LIST (codes separated by commas);\n"
    "  the password is the first line of FILE, at least 12 characters; FILE must be readable\n"
    "  by its owner only (chmod 600).\n"
    "usage: zuvararu-server user unlock NAME --database URL\n"
    "  Lifts the lock-out of a user after failed sign-ons and forgets its failures.\n";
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
    "usage: zuvararu-server init|user add|serve ... (--help on each); --help lists them all; "
    "--version\n";
const char* const kOptions =
    "zuvararu-server --version  prints the product and its version.\n"
    "zuvararu-server --help     prints this help.\n";

// The shortest password `user add` takes, in characters.
constexpr int kMinPasswordCharacters = 12;

struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  bool help = false;
};

// Options of the form "--name value"; `flags` take no value.
bool Parse(int argc, char** argv, int first, const std::vector<std::string>& valued,
           const std::vector<std::string>& flags, Arguments& out) {
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg.starts_with("--")) {
      const std::string name = arg.substr(2);
      if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
        out.options[name] = "1";
      } else if (std::find(valued.begin(), valued.end(), name) != valued.end() && i + 1 < argc) {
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
  for (const char* text : {kInitUsage, kUserUsage, kServeUsage, kOptions}) std::fputs(text, stdout);
  return 0;
}

enum class PasswordFile { Read, MissingOrEmpty, OpenToOthers };

PasswordFile ReadPassword(const std::string& path, std::string& password) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return PasswordFile::MissingOrEmpty;
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) return PasswordFile::OpenToOthers;
  std::ifstream file(path, std::ios::binary);
  if (!file) return PasswordFile::MissingOrEmpty;
  std::getline(file, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password.empty() ? PasswordFile::MissingOrEmpty : PasswordFile::Read;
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

int User(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, 2, {"type", "companies", "password-file", "database"}, {}, args))
    return Usage(kUserUsage, false);
  if (args.help) return Usage(kUserUsage, true);
  if (args.positional.size() == 2 && args.positional[0] == "unlock") {
    if (args.options.size() != 1 || !args.options.count("database"))
      return Usage(kUserUsage, false);
    UnlockUser(args.options["database"], args.positional[1]);
    std::printf("user unlocked\n");
    return 0;
  }
  if (args.positional.size() != 2 || args.positional[0] != "add") return Usage(kUserUsage, false);
  for (const char* required : {"type", "companies", "password-file", "database"})
    if (!args.options.count(required)) return Usage(kUserUsage, false);
  std::vector<long> companies;
  if (!ParseCompanies(args.options["companies"], companies)) {
    std::fprintf(stderr, "zuvararu-server: --companies takes company codes separated by commas\n");
    return 2;
  }
  std::string password;
  const std::string& passwordFile = args.options["password-file"];
  switch (ReadPassword(passwordFile, password)) {
    case PasswordFile::Read:
      break;
    case PasswordFile::MissingOrEmpty:
      std::fprintf(stderr, "zuvararu-server: the password file is missing or empty\n");
      return 2;
    case PasswordFile::OpenToOthers:
      std::fprintf(stderr,
                   "zuvararu-server: the password file %s is open to other users; make it its "
                   "owner's only (chmod 600 %s)\n",
                   passwordFile.c_str(), passwordFile.c_str());
      return 2;
  }
  if (UnicodeString::fromUtf8(password).length() < kMinPasswordCharacters) {
    std::fprintf(stderr, "zuvararu-server: the password must have at least %d characters\n",
                 kMinPasswordCharacters);
    return 2;
  }
  AddUser(args.options["database"], args.positional[1], args.options["type"], companies, password);
  std::printf("user added\n");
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
