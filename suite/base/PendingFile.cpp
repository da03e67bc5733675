/*
 * Reserves a randomly named sibling of the target, lets the caller write there, and renames it
 * over the target on commit; sharing the target's folder keeps the swap a plain rename.
 */
#include "suite/base/PendingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

constexpr int kNameTries = 16;

// A hidden sibling of the target with a random part: ".<name>.<hex>.tmp".
std::string temporaryName(const std::string& target, std::mt19937_64& random) {
  std::filesystem::path t(target);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(random()));
  std::string name = "." + t.filename().string() + "." + hex + ".tmp";
  return (t.parent_path() / name).string();
}

}  // namespace

PendingFile::PendingFile(std::string target) : target_(std::move(target)) {
  std::mt19937_64 random(std::random_device{}());
  for (int i = 0; i < kNameTries; ++i) {
    path_ = temporaryName(target_, random);
    // O_EXCL refuses a name that already exists, so another writer's file is never opened here;
    // only that refusal (EEXIST) draws a new name.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    if (errno != EEXIST) break;
  }
  // errno still comes from the last open: EEXIST when all 16 names were taken. No file exists
  // then, so nothing needs removing.
  throw std::system_error(errno, std::generic_category(), path_);
}

PendingFile::~PendingFile() {
  if (!committed_) std::remove(path_.c_str());
}

void PendingFile::commit() {
  if (std::rename(path_.c_str(), target_.c_str()) != 0)
    throw std::system_error(errno, std::generic_category(), target_);
  committed_ = true;
}
