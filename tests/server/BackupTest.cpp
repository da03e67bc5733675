// Backups taken by the real command line while clerks post plans, restored into a new
// database of the same back-end: every plan acknowledged before the backup began is there,
// the counter is never behind the plans, and clerks sign on and read through the restored
// database's own client access. Then the refusals of backup and restore, and the tools
// given the PostgreSQL password outside their command line.

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "server/DatabaseAdmin.h"
#include "server/storage/Storage.h"
#include "tests/server/AdminCli.h"
#include "tests/server/PlanChanges.h"
#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

using enum TFieldType;

constexpr int kClerks = 4;
const char* const kCounterUpdate =
    "UPDATE GN_CORMT SET RMT_MAXI = :RMTMAXI WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'";

// The plan numbers of company 7 in the database at `url`.
std::set<int64_t> PlanNumbers(const std::string& url) {
  auto storage = OpenStorage(url);
  auto c = storage->acquire();
  std::set<int64_t> numbers;
  for (const auto& row : c->run("SELECT RMT_PLED FROM NM_PLEDU WHERE COD_EMPR = 7", {}).rows)
    numbers.insert(std::get<int64_t>(row.at(0)));
  return numbers;
}

class BackupTest : public ServerTest {
 protected:
  std::string file(const std::string& name) const {
    return (std::filesystem::path(::testing::TempDir()) / (GetParam() + "-" + name)).string();
  }
  CliRun backUp(const std::string& url, const std::string& to) const {
    return Cli("backup --database " + ShellWord(url) + " --to " + ShellWord(to));
  }
  CliRun restore(const std::string& url, const std::string& from) const {
    return Cli("restore --database " + ShellWord(url) + " --from " + ShellWord(from));
  }
};

// Clerks post plans the way the plan window does (read the counter, write it back, store
// the plan; a number taken by another is allocated again) until told to stop.
class Clerks {
 public:
  Clerks(AppServer& server, const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens)
      threads_.emplace_back([this, &server, token] { post(server, token); });
  }
  ~Clerks() { stop(); }
  // Waits until `count` plans are acknowledged in all (or a clerk failed); the numbers.
  std::vector<int> waitFor(size_t count) {
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [&] { return acknowledged_.size() >= count || !failure_.empty(); });
    return acknowledged_;
  }
  std::vector<int> stop() {
    stopping_ = true;
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
    std::lock_guard lock(mutex_);
    return acknowledged_;
  }
  std::string failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  void post(AppServer& server, const std::string& token) {
    const UnicodeString update = UnicodeString::fromUtf8(kCounterUpdate);
    try {
      while (!stopping_) {
        const DataPacket counter =
            server.getRecords(token, "DtsPGnCormt", {},
                              {ParamValue{"CODEMPR", ftUnknown, Int(7)},
                               ParamValue{"NOMTABL", ftUnknown, Text("'NM_PLEDU'")}});
        const int number = counter.value(0, 0).toInt() + 1;
        try {
          server.execute(token, "DtsPTrabajo", update,
                         {ParamValue{"RMTMAXI", ftInteger, Int(number)}}, {});
          server.applyChange(token, "DtsPNmPledu",
                             Change(ChangeKind::Insert, {}, Plan(7, number, number)));
        } catch (const EDatabaseError& e) {
          if (e.reason() != refusal_reason::kNumberTaken) throw;
          continue;
        }
        std::lock_guard lock(mutex_);
        acknowledged_.push_back(number);
        posted_.notify_all();
      }
    } catch (const std::exception& e) {
      std::lock_guard lock(mutex_);
      failure_ = e.what();
      posted_.notify_all();
    }
  }

  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<int> acknowledged_;  // guarded by mutex_
  std::string failure_;            // guarded by mutex_
};

TEST_P(BackupTest, ABackupWhileClerksPostHoldsEveryPlanAcknowledgedBeforeIt) {
  std::vector<std::string> tokens;
  for (int i = 0; i < kClerks; ++i) tokens.push_back(signOn("ANA", "clave secreta"));
  const std::string backup = file("plans.backup");
  std::vector<int> before;
  CliRun backedUp{};
  {
    Clerks clerks(*server_, tokens);
    before = clerks.waitFor(40);
    backedUp = backUp(db_->url(), backup);
    // The clerks go on after the backup, so that it ran while they posted.
    clerks.waitFor(before.size() + 20);
    ASSERT_EQ(clerks.failure(), "");
    clerks.stop();
  }
  ASSERT_EQ(backedUp.status, 0) << backedUp.output;
  EXPECT_EQ(backedUp.output, "Copia de seguridad escrita en " + backup + "\n");
  struct stat status {};
  ASSERT_EQ(stat(backup.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  TestDatabase restored(GetParam());
  const CliRun restoredRun = restore(restored.url(), backup);
  ASSERT_EQ(restoredRun.status, 0) << restoredRun.output;
  EXPECT_EQ(restoredRun.output, "Base de datos restaurada desde " + backup + "\n");

  const std::set<int64_t> numbers = PlanNumbers(restored.url());
  for (int number : before) EXPECT_EQ(numbers.count(number), 1u) << "plan " << number;
  const std::set<int64_t> everyPosted = PlanNumbers(db_->url());
  EXPECT_TRUE(
      std::includes(everyPosted.begin(), everyPosted.end(), numbers.begin(), numbers.end()));
  EXPECT_GE(restored.scalar("SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7 AND NOM_TABL = "
                            "'NM_PLEDU'"),
            *numbers.rbegin());

  // The restored database serves clerks through its own client access.
  auto server = OpenAppServer(restored.url());
  const std::string token = server->signOn(SignOnRequest{"DBYanuva", "ANA", "clave secreta"}).token;
  EXPECT_EQ(server
                ->getRecords(
                    token, "DtsPNmPledu",
                    UnicodeString::fromUtf8("SELECT RMT_PLED FROM NM_PLEDU WHERE COD_EMPR = 7"), {})
                .rowCount(),
            numbers.size());
}

TEST_P(BackupTest, RefusalsNameTheirCauseAndChangeNothing) {
  const std::string backup = file("first.backup");
  ASSERT_EQ(backUp(db_->url(), backup).status, 0);
  std::ofstream(file("not-a-backup")) << "hola\n";
  TestDatabase empty(GetParam());
  const struct {
    const char* label;
    CliRun run;
    const std::string message;
  } cases[] = {
      {"a restore into the server's own database", restore(db_->url(), backup),
       "zuvararu-server: La base de datos de destino no está vacía; restaure en una base de "
       "datos nueva, sin tablas\n"},
      {"a restore from a file that is missing", restore(empty.url(), file("missing")),
       "zuvararu-server: No se pudo leer la copia de seguridad " + file("missing") +
           ": no existe\n"},
      {"a backup into a folder that is missing", backUp(db_->url(), file("missing/plans")),
       "zuvararu-server: No se pudo escribir la copia de seguridad " + file("missing/plans") +
           ": no existe\n"},
      {"a backup of a database not initialised", backUp(empty.url(), file("empty.backup")),
       GetParam() == "sqlite"
           ? "zuvararu-server: La base de datos " + empty.url().substr(7) + " no existe\n"
           : "zuvararu-server: La base de datos no está inicializada; ejecute zuvararu-server "
             "init\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.run.status, 1);
    EXPECT_EQ(c.run.output, c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(file("empty.backup")));
  EXPECT_EQ(PlanNumbers(db_->url()), (std::set<int64_t>{1, 2, 3}));
  if (GetParam() == "sqlite") {
    const CliRun run = restore(empty.url(), file("not-a-backup"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "zuvararu-server: El archivo " + file("not-a-backup") +
                              " no es una copia de seguridad de esta base de datos\n");
  }
  EXPECT_EQ(restore(empty.url(), backup).status, 0);
  EXPECT_EQ(PlanNumbers(empty.url()), (std::set<int64_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Backends, BackupTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// pg_dump gets the connection without its password, which comes in its environment; a
// pg_dump that fails leaves the earlier backup of the same name as it was. The pg_dump here
// is a stand-in on the PATH that writes down what it was given.
TEST(PgBackupToolTest, ThePasswordStaysOffTheCommandLine) {
  TestDatabase db("postgresql");
  InitializeDatabase(db.url(), false);
  const std::filesystem::path folder = ::testing::TempDir();
  const std::filesystem::path tools = folder / "tools";
  std::filesystem::create_directories(tools);
  const std::filesystem::path seen = folder / "seen.txt";
  std::ofstream(tools / "pg_dump")
      << "#!/bin/sh\n"
      << "printf '%s\\n' \"$@\" \"PGPASSWORD=$PGPASSWORD\" > " << seen.string() << "\n"
      << "printf dump\nexit \"${PG_DUMP_EXIT:-0}\"\n";
  std::filesystem::permissions(tools / "pg_dump", std::filesystem::perms::owner_all);
  // postgresql://user@/db?host=... with a password the trusting test cluster ignores.
  std::string url = db.url();
  url.insert(url.find('@'), ":clave%20muy's");
  const std::string backup = (folder / "tool.backup").string();
  const std::string command = "backup --database " + ShellWord(url) + " --to " + ShellWord(backup);
  const std::string path = "PATH=" + ShellWord(tools.string() + ":" + std::getenv("PATH"));

  const CliRun done = Cli(command, path);
  ASSERT_EQ(done.status, 0) << done.output;
  std::ifstream in(seen);
  const std::string arguments((std::istreambuf_iterator<char>(in)), {});
  // The password is in the environment alone.
  const size_t environment = arguments.find("PGPASSWORD=clave muy's\n");
  ASSERT_NE(environment, std::string::npos) << arguments;
  EXPECT_EQ(arguments.find("clave"), environment + std::strlen("PGPASSWORD=")) << arguments;
  EXPECT_NE(arguments.find("--format=custom\n"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("dbname='"), std::string::npos) << arguments;
  std::ifstream written(backup);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(written)), {}), "dump");

  const CliRun failed = Cli(command, "PG_DUMP_EXIT=3 " + path);
  EXPECT_EQ(failed.output, "zuvararu-server: pg_dump falló (código 3); vea sus mensajes arriba\n");
  EXPECT_EQ(failed.status, 1);
  std::ifstream kept(backup);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "dump");
}

}  // namespace

}  // namespace zuvararu
