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
    "uso: zuvararu-server init --database URL [--demo]\n"
    "  Crea o actualiza el esquema de la base de datos; --demo carga los datos de\n"
    "  demostración (usuario DEMO, contraseña de YANUVA_DEMO_PASSWORD, \"demo\" si no está).\n"
    "  URL es sqlite:RUTA o postgresql://...\n";
const char* const kUserUsage =
    "uso: zuvararu-server user add NOMBRE --type TIPO --companies LISTA [--password-file ARCHIVO] "
    "--database URL\n"
    "  Agrega un usuario del tipo TIPO con las empresas de LISTA (códigos separados por comas).\n"
    "  La contraseña, de 12 caracteres al menos, es la primera línea de ARCHIVO, que solo su\n"
    "  dueño puede leer (chmod 600); sin ARCHIVO se escribe dos veces en la terminal, sin verse.\n"
    "uso: zuvararu-server user passwd NOMBRE [--password-file ARCHIVO] --database URL\n"
    "  Da al usuario una contraseña nueva, tomada como en user add; sus sesiones siguen abiertas.\n"
    "uso: zuvararu-server user list --database URL\n"
    "  Lista los usuarios: nombre, tipo, empresas, si está bloqueado, último ingreso.\n"
    "uso: zuvararu-server user companies NOMBRE LISTA --database URL\n"
    "  Permite al usuario las empresas de LISTA y ninguna otra, desde su próxima solicitud.\n"
    "uso: zuvararu-server user remove NOMBRE --database URL\n"
    "  Elimina el usuario y termina sus sesiones.\n"
    "uso: zuvararu-server user unlock NOMBRE --database URL\n"
    "  Levanta el bloqueo de un usuario tras ingresos fallidos y olvida sus fallos.\n";
const char* const kBackupUsage =
    "uso: zuvararu-server backup --database URL --to ARCHIVO\n"
    "  Escribe una copia de seguridad de la base de datos en ARCHIVO (solo su dueño la lee)\n"
    "  mientras el servidor sigue atendiendo: en SQLite una copia del archivo de la base, en\n"
    "  PostgreSQL el formato propio de pg_dump. ARCHIVO se reemplaza solo con la copia completa.\n"
    "uso: zuvararu-server restore --database URL --from ARCHIVO\n"
    "  Restaura la copia ARCHIVO en una base de datos nueva (un archivo SQLite que aún no existe,\n"
    "  o una base PostgreSQL vacía hecha con createdb) y la actualiza como init.\n"
    "  Rechaza una base de datos que ya tiene las tablas del servidor.\n";
const char* const kServeUsage =
    "uso: zuvararu-server serve [--database URL] --listen HOST:PUERTO [--tls-cert ARCHIVO "
    "--tls-key ARCHIVO] [--threads N]\n"
    "       [--max-connections N] [--max-connections-per-address N] [--request-timeout SEGUNDOS]\n"
    "       [--answer-timeout SEGUNDOS] [--answer-memory MIB] [--allow-plain-http] [--log-file "
    "ARCHIVO]\n"
    "  Atiende el servidor de aplicaciones por HTTP (HTTPS con los dos archivos TLS) hasta\n"
    "  SIGTERM, que deja terminar las solicitudes en curso durante 10 segundos como máximo.\n"
    "  Sin --database, la URL es la primera línea de $CREDENTIALS_DIRECTORY/database-url o la\n"
    "  variable YANUVA_DATABASE_URL, para que nunca se vea en la línea de órdenes.\n"
    "  --log-file ARCHIVO  añade el registro a ARCHIVO en vez de la salida de errores; SIGHUP\n"
    "               lo reabre.\n"
    "  En una dirección que otros equipos alcanzan (no 127.0.0.1, ::1 ni localhost) necesita\n"
    "  los dos archivos TLS, y no arranca mientras el usuario DEMO tenga la contraseña de\n"
    "  demostración.\n"
    "  --allow-plain-http  sirve HTTP sin cifrar en esa dirección, para un proxy delante que\n"
    "               cifre.\n"
    "  --threads N  hilos del servidor HTTP, de 1 a 256 (8 si no se indica); cada uno atiende\n"
    "               muchas conexiones.\n"
    "  --max-connections N  conexiones abiertas como máximo, de 1 a 100000 (1000); cerca del\n"
    "               límite se cierran las más inactivas para dar lugar a las nuevas.\n"
    "  --max-connections-per-address N  conexiones abiertas desde una dirección como máximo,\n"
    "               de 1 a 100000 (64); una avalancha desde una dirección deja lugar a otras.\n"
    "  --request-timeout SEGUNDOS  tiempo que tiene una conexión para enviar una solicitud\n"
    "               completa desde que abre o desde su última respuesta, de 1 a 3600 (30).\n"
    "  --answer-timeout SEGUNDOS  tiempo que tiene un cliente para leer una respuesta completa,\n"
    "               de 1 a 3600 (60); luego se cierra su conexión y se libera la respuesta.\n"
    "  --answer-memory MIB  memoria para las respuestas que los clientes aún no leen, de 1 a\n"
    "               65536 (256); pasado el límite, las respuestas grandes reciben 503.\n";
const char* const kUsage =
    "uso: zuvararu-server init|user add|user passwd|user list|user companies|user remove|"
    "user unlock|backup|restore|serve ... (--help en cada una); --help las lista todas; "
    "--version\n";
const char* const kOptions =
    "zuvararu-server --version  muestra el producto y su versión.\n"
    "zuvararu-server --help     muestra esta ayuda.\n";

// One command line after Parse(): option names are stored without their dashes, and an option
// given twice keeps its last value.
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

// Help that was asked for goes to standard output with exit code 0; after a mistake the same text
// goes to standard error with exit code 2.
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
  // Six digits are enough for the highest limit in use, 100000, and keep std::stoul from
  // overflowing and throwing. Signs and spaces are refused, while leading zeros pass: "007" is 7.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const unsigned long value = std::stoul(text);
  if (value < lowest || value > highest) return false;
  // Written only on success, so a refused text leaves the caller's default in place.
  number = static_cast<unsigned>(value);
  return true;
}

// Appends the codes in the order given, repeats included: "1,2,30" gives 1, 2 and 30. An empty
// list gives no item and is refused by the last line. On false, `companies` may already hold the
// codes before the bad one.
bool ParseCompanies(const std::string& list, std::vector<long>& companies) {
  std::stringstream stream(list);
  std::string item;
  while (std::getline(stream, item, ',')) {
    char* end = nullptr;
    const long code = std::strtol(item.c_str(), &end, 10);
    // The empty item of "1,,2" needs its own test, as strtol would read it as 0 and stop at its
    // end. A number too large for a long comes back as the largest long and fails the range.
    if (item.empty() || *end != '\0' || code < 0 || code > 32767) return false;
    companies.push_back(code);
  }
  return !companies.empty();
}

int Init(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, 2, {"database"}, {"demo"}, args)) return Usage(kInitUsage, false);
  // Tested before the required options, so that "init --help" works without --database.
  if (args.help) return Usage(kInitUsage, true);
  if (!args.positional.empty() || !args.options.count("database")) return Usage(kInitUsage, false);
  // A failure is raised as an exception, so the line below is printed only once the database is
  // ready.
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
