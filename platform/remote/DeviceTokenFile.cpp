#include "platform/remote/DeviceTokenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The suite's organisation and application, as the user settings name them.
const char* const kFolder = "Yanuva";
const char* const kFileName = "Plan Educacional devices";

struct Entry {
  std::string server;
  std::string user;
  std::string token;
};

// A field fits a line when it holds no tab and no line break.
bool Fits(const std::string& text) {
  return !text.empty() && text.find_first_of("\t\r\n") == std::string::npos;
}

std::vector<Entry> ReadEntries() {
  std::vector<Entry> entries;
  std::ifstream in(DeviceTokenFilePath());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry e;
    if (std::getline(fields, e.server, '\t') && std::getline(fields, e.user, '\t') &&
        std::getline(fields, e.token) && Fits(e.server) && Fits(e.user) && Fits(e.token))
      entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace

std::string DeviceTokenFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config && *config)
    base = config;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".config";
  else
    return {};
  return (base / kFolder / kFileName).string();
}

std::string KeptDeviceToken(const std::string& server, const std::string& user) {
  for (const Entry& e : ReadEntries())
    if (e.server == server && e.user == user) return e.token;
  return {};
}

void KeepDeviceToken(const std::string& server, const std::string& user, const std::string& token) {
  const std::string path = DeviceTokenFilePath();
  if (path.empty() || !Fits(server) || !Fits(user) || !Fits(token)) return;
  std::string text;
  for (const Entry& e : ReadEntries())
    if (e.server != server || e.user != user)
      text += e.server + '\t' + e.user + '\t' + e.token + '\n';
  text += server + '\t' + user + '\t' + token + '\n';
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::filesystem::create_directories(folder, error);
  ::chmod(folder.c_str(), 0700);
  const std::string written = path + ".new";
  ::unlink(written.c_str());
  const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                     ::fsync(fd) == 0;
  ::close(fd);
  if (!whole || ::rename(written.c_str(), path.c_str()) != 0) ::unlink(written.c_str());
}
