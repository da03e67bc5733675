// A real full file system under a SQLite database: a small tmpfs mounted for the test,
// the database made on it and then every free byte taken. A workstation posting plans
// through a serve process is told the disk is full, every plan it was told of is stored
// and nothing is half-applied; once space is freed, posting works again. Needs root and
// a container that lets it mount; otherwise skipped (ServeStatusTest plays the full disk
// with a preloaded library instead).

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "server/DatabaseAdmin.h"
#include "server/storage/Storage.h"
#include "tests/data/PosterFleet.h"
#include "tests/server/http/ServeProcess.h"

namespace zuvararu {

namespace {

constexpr int kCompany = 7;  // the demo data's plans 1 to 330, and no counter row yet
constexpr const char* kDiskFull = "El disco del servidor está lleno; avise al administrador.";

// A tmpfs of `size` on a new temporary folder, unmounted and removed with the object;
// error() says why it could not be mounted.
class TmpfsMount {
 public:
  explicit TmpfsMount(const char* size) {
    char pattern[] = "/tmp/yanuva-full.XXXXXX";
    if (!mkdtemp(pattern)) {
      error_ = std::string("mkdtemp: ") + std::strerror(errno);
      return;
    }
    dir_ = pattern;
    if (geteuid() != 0)
      error_ = "mounting a file system needs root";
    else if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
      error_ = std::string("mount -t tmpfs refused: ") + std::strerror(errno);
    else
      mounted_ = true;
  }
  ~TmpfsMount() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  const std::string& dir() const { return dir_; }
  const std::string& error() const { return error_; }  // empty when mounted

 private:
  std::string dir_;
  std::string error_;
  bool mounted_ = false;
};

// Writes `path` until the file system has no byte left.
void TakeEverything(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  const std::vector<char> block(64 * 1024, 'x');
  while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
  }
  out.close();
  // A last, smaller write fills the block the loop's last failed write left partly free.
  std::ofstream rest(path, std::ios::binary | std::ios::app);
  while (rest.put('x')) rest.flush();
}

// The first column of the first row of `sql`.
SqlValue Answer(const std::string& url, const std::string& sql) {
  auto storage = OpenStorage(url);
  auto c = storage->acquire();
  return c->run(sql, {}).rows.at(0).at(0);
}

int64_t Scalar(const std::string& url, const std::string& sql) {
  return std::get<int64_t>(Answer(url, sql));
}

TEST(FullDiskFaultTest, AFullFileSystemIsToldNothingIsHalfAppliedAndPostingResumes) {
  const TmpfsMount disk("16m");
  if (!disk.error().empty()) GTEST_SKIP() << disk.error();
  const std::string url = "sqlite:" + disk.dir() + "/zuvararu.db";
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  InitializeDatabase(url, true);
  auto server = std::make_unique<ServeProcess>(
      std::vector<std::string>{"serve", "--database", url, "--listen", "127.0.0.1:0"},
      ::testing::TempDir() + "full-disk-serve-" + std::to_string(getpid()) + ".log");
  const int port = server->waitForPort();
  ASSERT_NE(port, 0) << server->log();
  const std::string address = "127.0.0.1:" + std::to_string(port);

  // Signed on while there is room; then the disk fills under the posts.
  PosterFleet full(1, address, kCompany, 2000);
  ASSERT_TRUE(full.ready()) << full.early();
  const std::string filler = disk.dir() + "/filler";
  TakeEverything(filler);
  full.go();
  const PosterReport report = full.wait().at(0);
  EXPECT_FALSE(report.done);
  EXPECT_EQ(report.error, kDiskFull);
  EXPECT_NE(server->log().find("database or disk is full"), std::string::npos) << server->log();

  std::filesystem::remove(filler);
  auto plans = [&](const std::string& where) {
    return Scalar(url,
                  "SELECT COUNT(*) FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED > 330" + where);
  };
  for (const PosterReport::Posted& posted : report.posted)
    EXPECT_EQ(plans(" AND RMT_PLED = " + std::to_string(posted.number) +
                    " AND VAL_PLAN = " + std::to_string(posted.amount)),
              1)
        << "acknowledged plan " << posted.number;
  // The plan the disk refused is not stored, with or without its history.
  EXPECT_EQ(plans(""), static_cast<int64_t>(report.posted.size()));
  EXPECT_EQ(Scalar(url,
                   "SELECT COUNT(*) FROM ZR_CHANGE_LOG WHERE TABLE_NAME = 'NM_PLEDU' AND"
                   " COD_EMPR = 7 AND CHANGE_KIND = 'A'"),
            static_cast<int64_t>(report.posted.size()));

  // With room again the same server takes posts.
  PosterFleet again(1, address, kCompany, 3);
  ASSERT_TRUE(again.ready()) << again.early();
  again.go();
  const PosterReport after = again.wait().at(0);
  EXPECT_EQ(after.error, "");
  EXPECT_TRUE(after.done);
  EXPECT_EQ(plans(""), static_cast<int64_t>(report.posted.size()) + 3);
  EXPECT_GE(
      Scalar(url, "SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = 7 AND NOM_TABL = 'NM_PLEDU'"),
      Scalar(url, "SELECT MAX(RMT_PLED) FROM NM_PLEDU WHERE COD_EMPR = 7"));
  EXPECT_EQ(std::get<std::string>(Answer(url, "PRAGMA integrity_check")), "ok");
}

}  // namespace

}  // namespace zuvararu
