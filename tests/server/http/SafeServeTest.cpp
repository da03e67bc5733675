// `serve` is safe by default, as a real child process: on an address other machines reach it
// refuses plain HTTP unless told, and refuses to start while the demo user has the demo
// password; the database, its write-ahead log and shared memory are their owner's only even
// under a permissive umask, and a database made open to others before is closed again.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/server/http/DemoSqlite.h"
#include "tests/support/TestDatabase.h"

namespace zuvararu::http {

namespace {

// The permission bits of `path`, or -1 when it does not exist.
int ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

// A permissive umask for the test's lifetime, as an administrator's shell may have.
class PermissiveUmask {
 public:
  PermissiveUmask() : previous_(umask(022)) {}
  ~PermissiveUmask() { umask(previous_); }

 private:
  mode_t previous_;
};

TEST(SafeServe, AnAddressOthersReachIsRefusedWithoutTlsOrWithTheDemoPassword) {
  DemoSqlite demo;
  const struct {
    const char* label;
    std::vector<std::string> args;
    const char* logged;
  } cases[] = {
      {"plain HTTP on every address",
       {"--listen", "0.0.0.0:0"},
       "serve: No se sirve HTTP sin cifrar en una dirección que otros equipos alcanzan: 0.0.0.0:0 "
       "(indique --tls-cert y --tls-key, o --allow-plain-http detrás de un proxy que cifre)"},
      {"plain HTTP on every IPv6 address",
       {"--listen", "[::]:0"},
       "serve: No se sirve HTTP sin cifrar en una dirección que otros equipos alcanzan: [::]:0"},
      {"plain HTTP allowed, the demo password still set",
       {"--listen", "0.0.0.0:0", "--allow-plain-http"},
       "serve: El usuario DEMO aún tiene la contraseña de demostración; no se sirve en 0.0.0.0:0 "
       "(escuche en 127.0.0.1 o cargue la base sin --demo)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args{"serve", "--database", demo.url()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ServeProcess process(args, demo.dir() + "/refused.log");
    EXPECT_EQ(process.wait(), 1);
    EXPECT_NE(process.log().find(c.logged), std::string::npos) << process.log();
  }
  // The loopback address serves the demo as before.
  auto served = demo.serve();
  EXPECT_NE(demo.port(), 0) << served->log();
}

TEST(SafeServe, TheDemoPasswordOnPostgreSqlIsRefusedAsOnSqlite) {
  if (!std::getenv("YANUVA_TEST_PG_URL")) GTEST_SKIP() << "YANUVA_TEST_PG_URL is not set";
  TestDatabase database("postgresql");
  const std::string log = ::testing::TempDir() + "/safe-serve-pg.log";
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  ASSERT_EQ(RunServerCommand({"init", "--database", database.url(), "--demo"}, log), 0);
  ServeProcess process(
      {"serve", "--database", database.url(), "--listen", "0.0.0.0:0", "--allow-plain-http"}, log);
  EXPECT_EQ(process.wait(), 1);
  EXPECT_NE(process.log().find("El usuario DEMO aún tiene la contraseña de demostración"),
            std::string::npos)
      << process.log();
}

TEST(SafeServe, PlainHttpOnAnAddressOthersReachStartsWhenAllowedWithoutTheDemoUser) {
  std::string pattern = ::testing::TempDir() + "/yanuva-plain.XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  const std::string url = "sqlite:" + dir + "/site.db";
  ASSERT_EQ(RunServerCommand({"init", "--database", url}, dir + "/init.log"), 0);
  {
    ServeProcess process(
        {"serve", "--database", url, "--listen", "0.0.0.0:0", "--allow-plain-http"},
        dir + "/serve.log");
    EXPECT_NE(process.waitForPort(), 0) << process.log();
  }
  std::filesystem::remove_all(dir);
}

TEST(SafeServe, TheDatabaseAndItsLogAndSharedMemoryAreTheOwnersOnly) {
  PermissiveUmask permissive;
  DemoSqlite demo;
  EXPECT_EQ(ModeOf(demo.file()), 0600);
  // Made open to others before the server kept its files to itself.
  chmod(demo.file().c_str(), 0644);
  auto served = demo.serve();
  ASSERT_NE(demo.port(), 0) << served->log();
  for (const std::string& file : {demo.file(), demo.file() + "-wal", demo.file() + "-shm"})
    EXPECT_EQ(ModeOf(file), 0600) << file;
}

}  // namespace

}  // namespace zuvararu::http
