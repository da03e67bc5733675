#include "server/http/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "server/http/HttpTexts.h"

namespace zuvararu::http {

LogFile::LogFile(std::string path) : path_(std::move(path)) { reopen(); }

// dup2 replaces standard error in one step: a line written meanwhile goes to the old file
// or to the new one, never nowhere.
void LogFile::reopen() {
  if (path_.empty()) return;
  const int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) close(fd);
    throw EDatabaseError(
        UnicodeString::fromUtf8(http_text::kCannotOpenLog + path_ + ": " + reason));
  }
  if (fd != STDERR_FILENO) close(fd);
}

}  // namespace zuvararu::http
