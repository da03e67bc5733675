// The admin command line: exact forms, help, and a password that is never printed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/AppServerCore.h"
#include "server/storage/PgConnectFailure.h"
#include "server/storage/Schema.h"
#include "server/storage/Storage.h"
#include "tests/server/AdminCli.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu {

namespace {

TEST(AdminCliTest, HelpOfEachCommand) {
  struct Case {
    const char* arguments;
    const char* usage;
  } cases[] = {
      {"init --help", "uso: zuvararu-server init --database URL [--demo]"},
      {"user add --help",
       "uso: zuvararu-server user add NOMBRE --type TIPO --companies LISTA [--password-file "
       "ARCHIVO] --database URL"},
      {"user list --help", "uso: zuvararu-server user add"},
      {"backup --help", "uso: zuvararu-server backup --database URL --to ARCHIVO\n"},
      {"restore --help", "uso: zuvararu-server backup --database URL --to ARCHIVO\n"},
      {"serve --help",
       "uso: zuvararu-server serve [--database URL] --listen HOST:PUERTO [--tls-cert ARCHIVO "
       "--tls-key ARCHIVO] [--threads N]\n"},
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

TEST(AdminCliTest, HelpListsEverySettingWithItsDefault) {
  const std::string help = Cli("--help").output;
  for (const char* line : {"  YANUVA_SIGNON_HASH_THREADS (1 a 64; por omisión 2)\n",
                           "  YANUVA_SESSION_IDLE_SECONDS (1 a 999999999; por omisión 1800)\n",
                           "  YANUVA_REQUEST_KEEP_SECONDS (1 a 999999999; por omisión 86400)\n",
                           "  YANUVA_DEMO_PASSWORD\n", "  YANUVA_CLIENT_STATEMENT_LOG\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line;
}

TEST(AdminCliTest, AValueFollowsItsOptionOrAnEqualsSign) {
  TestDatabase db("sqlite");
  const CliRun joined = Cli("init --database='" + db.url() + "' --demo");
  EXPECT_EQ(joined.status, 0) << joined.output;
  EXPECT_EQ(Cli("user unlock DEMO --database " + db.url()).status, 0);
  EXPECT_EQ(Cli("init --demo=1 --database " + db.url()).status, 2) << "a flag takes no value";
  EXPECT_EQ(Cli("init --base=" + db.url()).status, 2);
}

TEST(AdminCliTest, ServeTakesItsWorkerThreadsFromOneTo256) {
  EXPECT_NE(
      Cli("serve --help")
          .output.find("  --threads N  hilos del servidor HTTP, de 1 a 256 (8 si no se indica)"),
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
       "zuvararu-server: La contraseña debe tener al menos 12 caracteres\n"},
      {"readable by the group", "una clave bastante larga", perms::owner_read | perms::group_read,
       "zuvararu-server: El archivo de contraseña FILE está abierto a otros usuarios; déjelo solo "
       "para su dueño (chmod 600 FILE)\n"},
      {"writable by others", "una clave bastante larga", perms::owner_read | perms::others_write,
       "zuvararu-server: El archivo de contraseña FILE está abierto a otros usuarios; déjelo solo "
       "para su dueño (chmod 600 FILE)\n"},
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

// A failure to open or use the database names its cause, whichever command meets it.
struct OpenCase {
  const char* name;
  std::string arguments;
  std::string message;  // the whole of standard error
};

void ExpectEachCause(const std::vector<OpenCase>& cases) {
  for (const OpenCase& c : cases) {
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.output, "zuvararu-server: " + c.message + "\n") << c.name;
  }
}

TEST(AdminCliTest, AFileThatCannotBeOpenedNamesWhy) {
  TestDatabase db("sqlite");
  const std::filesystem::path dir = std::filesystem::path(db.url().substr(7)).parent_path();
  std::ofstream(dir / "notas.txt") << "no es una base de datos\n";
  std::filesystem::create_directory(dir / "carpeta");
  const std::string file = (dir / "notas.txt").string(), folder = (dir / "carpeta").string();
  ExpectEachCause({
      {"UnknownForm", "init --database bogus:foo",
       "La dirección de la base de datos no tiene una forma conocida: bogus:; use sqlite:RUTA o "
       "postgresql://USUARIO@EQUIPO:PUERTO/BASE"},
      {"PasswordOfAnUnknownFormNotShown", "init --database 'postgress://ana:s3creto@equipo/base'",
       "La dirección de la base de datos no tiene una forma conocida: postgress:; use sqlite:RUTA "
       "o postgresql://USUARIO@EQUIPO:PUERTO/BASE"},
      {"NoPath", "init --database sqlite:", "Falta la ruta del archivo tras sqlite:"},
      {"MissingFolder", "init --database sqlite:" + (dir / "falta" / "z.db").string(),
       "No se puede abrir la base de datos " + (dir / "falta" / "z.db").string() +
           ": no existe la carpeta " + (dir / "falta").string()},
      {"NotADatabase", "user unlock ANA --database sqlite:" + file,
       "No se puede abrir la base de datos " + file +
           ": el archivo no es una base de datos SQLite"},
      {"AFolder", "init --database sqlite:" + folder,
       "No se puede abrir la base de datos " + folder + ": es una carpeta"},
      {"FileAsFolder", "init --database sqlite:" + file + "/z.db",
       "No se puede abrir la base de datos " + file +
           "/z.db: una parte de la ruta no es una carpeta"},
  });
}

TEST(AdminCliTest, PostgresqlThatCannotBeReachedNamesWhy) {
  const char* admin = std::getenv("YANUVA_TEST_PG_URL");
  ASSERT_TRUE(admin && *admin) << "YANUVA_TEST_PG_URL is not set";
  // postgresql://postgres@/postgres?host=DIR: the cluster listens on a socket in DIR.
  const std::string url = admin;
  const std::string socketDir = url.substr(url.find("host=") + 5);
  ExpectEachCause({
      {"NothingListensOnTheSocket", "init --database '" + url + "&port=1'",
       "No se puede conectar con PostgreSQL en " + socketDir +
           ":1: nada escucha en ese puerto (conexión rechazada)"},
      {"NothingListensOnThePort", "init --database postgresql://ana@127.0.0.1:1/base",
       "No se puede conectar con PostgreSQL en 127.0.0.1:1: nada escucha en ese puerto "
       "(conexión rechazada)"},
      {"NoSuchHost", "init --database postgresql://ana@equipo-inexistente.invalid/base",
       "No se puede conectar con PostgreSQL en equipo-inexistente.invalid:5432: no se encuentra "
       "el equipo equipo-inexistente.invalid"},
      {"ServersOwnReason",
       "init --database 'postgresql://postgres@/base_inexistente?host=" + socketDir + "'",
       "No se puede conectar con PostgreSQL en " + socketDir +
           ":5432: PostgreSQL respondió: FATAL:  database \"base_inexistente\" does not exist"},
  });
}

// A failed TLS handshake, which the test cluster (no TLS) cannot show, as libpq reports it.
TEST(AdminCliTest, PostgresqlTlsFailureIsNamed) {
  EXPECT_EQ(PgConnectFailure("db.example.co", "5432",
                             "connection to server at \"db.example.co\" (10.0.0.5), port 5432 "
                             "failed: server does not support SSL, but SSL was required\n"),
            "No se puede conectar con PostgreSQL en db.example.co:5432: falló la conexión segura "
            "(TLS): server does not support SSL, but SSL was required");
}

class AdminCliSchemaTest : public testing::TestWithParam<const char*> {};

// A schema of another version is named with both versions and what to do, and left as it was.
TEST_P(AdminCliSchemaTest, ASchemaOfAnotherVersionNamesBothVersions) {
  TestDatabase older(GetParam()), newer(GetParam());
  {
    auto storage = OpenStorage(older.url());
    CreateOrUpgradeSchema(*storage->acquire(), 1);
  }
  ASSERT_EQ(Cli("init --database '" + newer.url() + "'").status, 0);
  newer.exec("INSERT INTO SCHEMA_VERSION (VERSION) VALUES (99)");
  const std::string current = std::to_string(kSchemaVersion);
  const std::string tooOld =
      "El esquema de la base de datos es de la versión 1 y este programa "
      "usa la " +
      current + "; ejecute zuvararu-server init para actualizarlo";
  const std::string tooNew =
      "El esquema de la base de datos es de la versión 99, más nueva que "
      "la " +
      current +
      " de este programa; instale la versión del "
      "programa que la creó";
  ExpectEachCause({
      {"UnlockOnAnOlderSchema", "user unlock ANA --database '" + older.url() + "'", tooOld},
      {"InitOnANewerSchema", "init --database '" + newer.url() + "'", tooNew},
      {"UnlockOnANewerSchema", "user unlock ANA --database '" + newer.url() + "'", tooNew},
  });
  EXPECT_EQ(older.scalar("SELECT MAX(VERSION) FROM SCHEMA_VERSION"), 1);
  EXPECT_EQ(newer.scalar("SELECT MAX(VERSION) FROM SCHEMA_VERSION"), 99);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminCliSchemaTest, testing::Values("sqlite", "postgresql"));

}  // namespace

}  // namespace zuvararu
