// The service files in server/systemd checked by systemd's own tools, as the packages install
// them: the unit passes `systemd-analyze verify` and its hardening brings `systemd-analyze
// security` to 3.0 or below; the sysusers and tmpfiles entries, applied to a scratch root,
// make the user and its state folder, the one the unit names.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

const std::string kDir = SYSTEMD_DIR;
const std::string kUnit = kDir + "/zuvararu-server.service";
const std::string kInstalledProgram = "/usr/bin/zuvararu-server";

struct Ran {
  int code = -1;
  std::string output;  // standard output and standard error
};

Ran RunCommand(const std::string& command) {
  Ran ran;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.output.append(buffer, n);
  const int status = pclose(pipe);
  ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of its own in the test program's temporary folder, which goes at its end.
std::string Folder(const std::string& name) {
  const std::string path = ::testing::TempDir() + name;
  std::filesystem::create_directories(path);
  return path;
}

TEST(ServiceUnit, VerifyFindsNothingToSay) {
  std::string unit = ReadText(kUnit);
  const std::string execStart = "ExecStart=" + kInstalledProgram + " serve ";
  const size_t at = unit.find(execStart);
  ASSERT_NE(at, std::string::npos) << unit;
  // The database URL, and the password in it, stay off the command line.
  const std::string command = unit.substr(at, unit.find('\n', at) - at);
  EXPECT_EQ(command.find("--database"), std::string::npos) << command;

  // verify wants the program the unit starts: a stand-in where the packages put it.
  const std::string dir = Folder("verify");
  const std::string program = dir + "/zuvararu-server";
  std::ofstream(program) << "#!/bin/sh\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  unit.replace(at + 10, kInstalledProgram.size(), program);
  const std::string copy = dir + "/zuvararu-server.service";
  std::ofstream(copy) << unit;
  const Ran verify = RunCommand("systemd-analyze verify --man=no " + copy);
  EXPECT_EQ(verify.code, 0) << verify.output;
  EXPECT_EQ(verify.output, "") << "every warning is a setting systemd ignores";
}

TEST(ServiceUnit, SecurityExposureIsThreeOrLess) {
  const Ran security = RunCommand("systemd-analyze security --offline=yes " + kUnit);
  ASSERT_EQ(security.code, 0) << security.output;
  const std::string marker = "Overall exposure level for zuvararu-server.service: ";
  const size_t at = security.output.find(marker);
  ASSERT_NE(at, std::string::npos) << security.output;
  const double exposure = std::stod(security.output.substr(at + marker.size()));
  EXPECT_LE(exposure, 3.0) << security.output;
}

TEST(ServiceUnit, SysusersAndTmpfilesMakeTheUserAndTheUnitsStateFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "making the folder's owner takes root";
  const std::string unit = ReadText(kUnit);
  const std::string stateDirectory = "\nStateDirectory=zuvararu\n";
  ASSERT_NE(unit.find(stateDirectory), std::string::npos) << unit;

  const std::string root = Folder("root");
  std::filesystem::create_directory(root + "/etc");
  const Ran users =
      RunCommand("systemd-sysusers --root=" + root + " " + kDir + "/zuvararu-server.sysusers.conf");
  ASSERT_EQ(users.code, 0) << users.output;
  const Ran folders = RunCommand("systemd-tmpfiles --create --root=" + root + " " + kDir +
                                 "/zuvararu-server.tmpfiles.conf");
  ASSERT_EQ(folders.code, 0) << folders.output;

  // zuvararu:x:UID:GID:GECOS:HOME:SHELL
  std::istringstream passwd(ReadText(root + "/etc/passwd"));
  std::string line;
  while (std::getline(passwd, line) && !line.starts_with("zuvararu:")) {
  }
  ASSERT_TRUE(line.starts_with("zuvararu:x:")) << ReadText(root + "/etc/passwd");
  const uid_t uid = static_cast<uid_t>(std::stoul(line.substr(11)));
  EXPECT_GT(uid, 0u);
  EXPECT_LT(uid, 1000u) << "a system user";
  EXPECT_NE(line.find(":/var/lib/zuvararu:"), std::string::npos) << line;

  struct stat folder {};
  ASSERT_EQ(stat((root + "/var/lib/zuvararu").c_str(), &folder), 0);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  EXPECT_EQ(folder.st_uid, uid);
}

}  // namespace
