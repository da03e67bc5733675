#pragma once
// LogFile: `serve --log-file FILE`: the log (standard error) appended to FILE, made its
// owner's only when created, and opened again by reopen() so that a log rotation that moved
// FILE away finds the server writing to a fresh one. Without a file the log stays where
// standard error goes (the journal, under systemd) and reopen() has nothing to do.
// Raises EDatabaseError with the reason when FILE cannot be opened; reopen() keeps the file
// it has then.
// Thread rule: one thread; writers of standard error on other threads may go on writing.

#include <string>

namespace zuvararu::http {

class LogFile {
 public:
  explicit LogFile(std::string path);  // empty: standard error as it is
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  const std::string& path() const noexcept { return path_; }
  void reopen();

 private:
  std::string path_;
};

}  // namespace zuvararu::http
