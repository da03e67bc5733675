#include "server/Backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "server/AdminTexts.h"
#include "server/DatabaseAdmin.h"
#include "server/WithDatabase.h"
#include "server/storage/PgBackup.h"
#include "server/storage/Schema.h"
#include "server/storage/SqliteBackup.h"

namespace zuvararu {

namespace {

// The tables whose presence makes a database one of the server's.
constexpr const char* kOurTables[] = {"SCHEMA_VERSION", "GN_EMPRE", "NM_PLEDU", "ZR_USERS"};

// An operating system error as the administrator reads it.
std::string Cause(int error) {
  switch (error) {
    case ENOENT:
      return "no existe";
    case EACCES:
    case EPERM:
      return "permiso denegado";
    case ENOSPC:
      return "no queda espacio en el disco";
    case EISDIR:
      return "es una carpeta";
    default:
      return std::strerror(error);
  }
}

// The file a backup is written into beside its final name, which it takes only once complete.
// Removed unless completed.
class PendingFile {
 public:
  explicit PendingFile(const std::string& file) : file_(file), path_(file + ".XXXXXX") {
    fd_ = mkstemp(path_.data());  // the owner's only, whatever the umask
    if (fd_ < 0) throw UserError(admin_text::CannotWriteBackup(file_, Cause(errno)));
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (fd_ >= 0) close(fd_);
    if (!completed_) unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  // Flushes the file to the disk and gives it its name.
  void complete() {
    if (fsync(fd_) != 0 || rename(path_.c_str(), file_.c_str()) != 0)
      throw UserError(admin_text::CannotWriteBackup(file_, Cause(errno)));
    completed_ = true;
    const std::string folder = std::filesystem::path(file_).parent_path().string();
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }

 private:
  std::string file_;
  std::string path_;
  int fd_ = -1;
  bool completed_ = false;
};

bool IsSqlite(const std::string& url) { return url.starts_with("sqlite:"); }
std::string SqlitePath(const std::string& url) { return url.substr(7); }

void RequireSuccess(const char* tool, const ChildOutcome& outcome) {
  if (outcome.succeeded()) return;
  if (!outcome.started) throw UserError(admin_text::ToolMissing(tool));
  throw UserError(admin_text::ToolFailed(tool, outcome.signal
                                                   ? "señal " + std::to_string(outcome.signal)
                                                   : "código " + std::to_string(outcome.exitCode)));
}

// Raises unless `file` can be read.
void RequireReadable(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) throw UserError(admin_text::CannotReadBackup(file, Cause(errno)));
  close(fd);
  if (std::filesystem::is_directory(file))
    throw UserError(admin_text::CannotReadBackup(file, Cause(EISDIR)));
}

}  // namespace

void BackUpDatabase(const std::string& url, const std::string& file) {
  if (IsSqlite(url) && !std::filesystem::exists(SqlitePath(url)))
    throw UserError(admin_text::DatabaseFileMissing(SqlitePath(url)));
  WithDatabase(url, [](Connection& c) {
    if (SchemaVersion(c) == 0) throw UserError(server_text::kNotInitialised);
  });
  PendingFile pending(file);
  if (IsSqlite(url)) {
    try {
      CopySqliteDatabase(SqlitePath(url), pending.path());
    } catch (const StorageError& e) {
      throw UserError(admin_text::CannotWriteBackup(file, e.what()));
    }
  } else {
    RequireSuccess("pg_dump", DumpPgDatabase(url, pending.fd()));
  }
  pending.complete();
}

void RestoreDatabase(const std::string& url, const std::string& file) {
  RequireReadable(file);
  const bool sqlite = IsSqlite(url);
  if (sqlite) {
    bool backup = false;
    try {
      backup = SqliteFileHoldsTable(file, "SCHEMA_VERSION");
    } catch (const StorageError&) {
    }
    if (!backup) throw UserError(admin_text::NotABackup(file));
  }
  if (!sqlite || std::filesystem::exists(SqlitePath(url)))
    WithDatabase(url, [](Connection& c) {
      for (const char* table : kOurTables)
        if (c.hasTable(table)) throw UserError(admin_text::kTargetNotEmpty);
    });
  if (sqlite) {
    try {
      CopySqliteDatabase(file, SqlitePath(url));
    } catch (const StorageError& e) {
      throw UserError(admin_text::CannotWriteRestore(SqlitePath(url), e.what()));
    }
  } else {
    RequireSuccess("pg_restore", RestorePgDatabase(url, std::filesystem::absolute(file).string()));
  }
  InitializeDatabase(url, false);
}

}  // namespace zuvararu
