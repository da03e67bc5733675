#pragma once
// PendingFile: a file that is written under a temporary name beside its target and takes
// the target's name only when committed, so that a reader never sees half a file and a
// failed or abandoned write leaves nothing (a file already at the target stays as it was
// until the commit replaces it). The temporary file is removed unless committed.
// Thread rule: one thread per object; the file system is the only shared state.

#include <string>

class PendingFile {
 public:
  // Creates the empty temporary file in the target's folder.
  // Raises std::system_error when it cannot be created (a missing folder, no permission).
  explicit PendingFile(std::string target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Where to write; valid for the object's life.
  const std::string& path() const noexcept { return path_; }
  // Gives the written file the target's name, replacing a file there.
  // Raises std::system_error when it cannot (the target is a folder); the temporary
  // file is then still removed by the destructor.
  void commit();

 private:
  std::string target_;
  std::string path_;
  bool committed_ = false;
};
