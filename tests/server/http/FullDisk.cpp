// A disk that fills, for a server run as a child process with this library in LD_PRELOAD:
// while the file named by YANUVA_FULL_DISK_FLAG exists, every write to a SQLite write-ahead
// log fails with ENOSPC, as on a full disk; once it is gone, writes go through again.

#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);

bool full(int file) {
  const char* flag = std::getenv("YANUVA_FULL_DISK_FLAG");
  if (!flag || access(flag, F_OK) != 0) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", file);
  char path[4096];
  const ssize_t size = readlink(link, path, sizeof path);
  return size > 0 && std::string_view(path, static_cast<size_t>(size)).ends_with("-wal");
}

ssize_t write(const char* name, int file, const void* data, size_t size, off_t offset) {
  if (full(file)) {
    errno = ENOSPC;
    return -1;
  }
  return reinterpret_cast<Pwrite>(dlsym(RTLD_NEXT, name))(file, data, size, offset);
}

}  // namespace

extern "C" ssize_t pwrite(int file, const void* data, size_t size, off_t offset) {
  return write("pwrite", file, data, size, offset);
}

extern "C" ssize_t pwrite64(int file, const void* data, size_t size, off_t offset) {
  return write("pwrite64", file, data, size, offset);
}
